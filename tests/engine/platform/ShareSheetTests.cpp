// The desktop share sheet: which pictures folder it finds, what it copies to the clipboard and
// where the picture's copy goes (a HOME of the test's own, a clock set by the test).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/device/ShareSheet.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlShareSheet.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Sets (or unsets, with nullopt) environment variables for its lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name.c_str(), _old->c_str(), 1);
        else
            unsetenv(_name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string _name;
    std::optional<std::string> _old;
};

struct ShareSheetTest : testing::Test {
    TestSupport::TempDir home;
    ScopedEnv homeVar{"HOME", home.Path().string()};
    ScopedEnv configVar{"XDG_CONFIG_HOME", (home / "config").string()};
    ScopedEnv picturesVar{"XDG_PICTURES_DIR", std::nullopt};
};

TEST_F(ShareSheetTest, FindsThePicturesFolderFromTheVariableTheUserDirsFileOrTheHomeFolder) {
    EXPECT_EQ(engine::ShareSheet::PicturesDirectory(), home / "Pictures");  // nothing configured

    fs::create_directories(home / "config");
    std::ofstream(home / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(engine::ShareSheet::PicturesDirectory(), home / "Bilder");

    ScopedEnv direct("XDG_PICTURES_DIR", (home / "Fotos").string());
    EXPECT_EQ(engine::ShareSheet::PicturesDirectory(), home / "Fotos");
}

TEST_F(ShareSheetTest, TheCopyIsNamedByTheLocalTimeAndASecondOneInTheSameSecondIsKeptToo) {
    const engine::DateTime now(2026, 5, 1, 9, 8, 7, 0, engine::DateTimeKind::Local);
    EXPECT_EQ(engine::ShareSheet::SavedPictureName(now), "Ondelle-20260501-090807.png");
    std::ofstream(home / "shot.png") << "picture bytes";
    auto first = engine::ShareSheet::SavePictureCopy((home / "shot.png").string(), home / "Pictures", now);
    auto second = engine::ShareSheet::SavePictureCopy((home / "shot.png").string(), home / "Pictures", now);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, home / "Pictures" / "Ondelle" / "Ondelle-20260501-090807.png");
    EXPECT_EQ(*second, home / "Pictures" / "Ondelle" / "Ondelle-20260501-090807-2.png");
    std::ifstream in(*first);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "picture bytes");

    TestSupport::LogCapture log;
    EXPECT_FALSE(engine::ShareSheet::SavePictureCopy((home / "missing.png").string(), home / "Pictures", now));
    EXPECT_TRUE(log.HasContaining("no picture to save"));
}

TEST_F(ShareSheetTest, TheDesktopSheetPutsTextAndLinkOnTheClipboardAndKeepsThePicture) {
    engine::Platform platform;
    engine::PlatformOptions options;
    options.headless = true;
    if (auto error = platform.Init(options)) GTEST_SKIP() << "no video here: " << *error;
    auto clock = std::make_shared<engine::ManualClock>();
    engine::ScopedClock clockScope(clock);
    clock->SetLocal(engine::DateTime(2026, 5, 1, 12, 0, 0, 0, engine::DateTimeKind::Local));
    std::ofstream(home / "screenshot2.png") << "png";

    engine::SdlShareSheet sheet;
    const engine::ShareOutcome outcome =
        sheet.Share({"Taken with Ondelle", "https://ondelle.example.org/en/", (home / "screenshot2.png").string()});
    EXPECT_TRUE(outcome.textCopied);
    char* clip = SDL_GetClipboardText();
    EXPECT_STREQ(clip, "Taken with Ondelle\nhttps://ondelle.example.org/en/");
    SDL_free(clip);
    ASSERT_TRUE(outcome.savedPicture);
    EXPECT_EQ(*outcome.savedPicture, home / "Pictures" / "Ondelle" / "Ondelle-20260501-120000.png");
    EXPECT_TRUE(fs::exists(*outcome.savedPicture));
}

}  // namespace
