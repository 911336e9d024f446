// The desktop share sheet: which pictures folder it finds, what it copies to the clipboard and
// where the picture's copy goes (a HOME of the test's own, a clock set by the test).
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/device/ShareSheet.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlShareSheet.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Sets (or unsets, with nullopt) environment variables for its lifetime.
struct ShareSheetTest : testing::Test {
    // Must stay the first member: the variables below are built from its path, and members are
    // destroyed in reverse order, so the environment is restored before the folder object goes.
    TestSupport::TempDir home;
    ScopedEnv homeVar{"HOME", home.Path().string()};
    ScopedEnv configVar{"XDG_CONFIG_HOME", (home / "config").string()};
    // Unset so that a setting on the machine running the tests cannot decide the outcome.
    ScopedEnv picturesVar{"XDG_PICTURES_DIR", std::nullopt};
};

TEST_F(ShareSheetTest, FindsThePicturesFolderFromTheVariableTheUserDirsFileOrTheHomeFolder) {
    EXPECT_EQ(engine::ShareSheet::PicturesDirectory(), home / "Pictures");  // nothing configured

    fs::create_directories(home / "config");
    // The temporary stream is closed at the end of this statement, so the file is complete when it
    // is looked up next. The $HOME inside it has to be expanded by the reader.
    std::ofstream(home / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(engine::ShareSheet::PicturesDirectory(), home / "Bilder");

    // The user-dirs file is still there, so this also shows that the variable wins over it.
    ScopedEnv direct("XDG_PICTURES_DIR", (home / "Fotos").string());
    EXPECT_EQ(engine::ShareSheet::PicturesDirectory(), home / "Fotos");
}

TEST_F(ShareSheetTest, TheCopyIsNamedByTheLocalTimeAndASecondOneInTheSameSecondIsKeptToo) {
    const engine::DateTime now(2026, 5, 1, 9, 8, 7, 0, engine::DateTimeKind::Local);
    // Each part is padded to two digits: month 5 becomes 05, and 9:08:07 becomes 090807.
    EXPECT_EQ(engine::ShareSheet::SavedPictureName(now), "Ondelle-20260501-090807.png");
    std::ofstream(home / "shot.png") << "picture bytes";
    auto first = engine::ShareSheet::SavePictureCopy((home / "shot.png").string(), home / "Pictures", now);
    // Same source and same second, so the plain name is already taken; the second copy gets "-2"
    // instead of overwriting the first.
    auto second = engine::ShareSheet::SavePictureCopy((home / "shot.png").string(), home / "Pictures", now);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, home / "Pictures" / "Ondelle" / "Ondelle-20260501-090807.png");
    EXPECT_EQ(*second, home / "Pictures" / "Ondelle" / "Ondelle-20260501-090807-2.png");
    std::ifstream in(*first);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "picture bytes");

    TestSupport::LogCapture log;
    // A missing source gives an empty result and a log line, not an exception.
    EXPECT_FALSE(engine::ShareSheet::SavePictureCopy((home / "missing.png").string(), home / "Pictures", now));
    EXPECT_TRUE(log.HasContaining("no picture to save"));
}

TEST_F(ShareSheetTest, OpeningASavedPictureStartsTheViewerWithThePathAsItsOneArgument) {
    // A stand-in viewer first in PATH notes how many arguments it got and the first one.
    fs::create_directories(home / "bin");
    const fs::path noted = home / "viewer-args.txt";
    // The script writes to a .tmp file and then renames it, so the noted file appears only once it
    // is complete and the polling below cannot read half of it.
    std::ofstream(home / "bin" / "xdg-open")
        << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << noted.string() << ".tmp\"\nmv \"" << noted.string()
        << ".tmp\" \"" << noted.string() << "\"\n";
    // Without the execute permission the search through PATH would pass over this script.
    fs::permissions(home / "bin" / "xdg-open", fs::perms::owner_all);
    // The old PATH is kept behind the new folder because the script itself needs mv.
    ScopedEnv path("PATH", (home / "bin").string() + ":" + std::getenv("PATH"));
    TestSupport::LogCapture log;
    engine::LoggingShareSheet headless;  // the one method not overridden here is the desktop's
    // Only Share is filled in, so OpenPicture here is the base class's own, the one that starts a
    // viewer.
    struct DesktopSheet : engine::ShareSheet {
        engine::ShareOutcome Share(const engine::ShareRequest&) override { return {}; }
    } desktop;

    // Refused without starting anything: a relative path, a file that is not there.
    fs::create_directories(home / "Pictures");
    std::ofstream(home / "Pictures" / "plain.png") << "png";
    // The file exists, so this path can only be refused for being relative.
    const fs::path relative = fs::relative(home / "Pictures" / "plain.png", fs::current_path());
    EXPECT_FALSE(desktop.OpenPicture(relative));
    EXPECT_FALSE(desktop.OpenPicture(home / "Pictures" / "missing.png"));
    EXPECT_TRUE(log.HasContaining("no saved picture to open"));

    // A name a shell would split and expand reaches the viewer unchanged.
    const fs::path odd = home / "Pictures" / "a b; $(touch pwned) 'c'.png";
    std::ofstream(odd) << "png";
    ASSERT_TRUE(desktop.OpenPicture(odd));
    // The viewer runs as a separate process and may finish after OpenPicture returns. The wait is
    // at most 200 * 10 ms = 2 s and ends as soon as the file appears.
    for (int i = 0; i < 200 && !fs::exists(noted); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(noted);
    // The count comes first: "1" shows that the spaces did not split the path, and the next line
    // shows that it arrived character for character.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "1\n" + odd.string() + "\n");
    // Had a shell expanded the name, touch would have created this file in its working folder, so
    // both likely folders are checked.
    EXPECT_FALSE(fs::exists(home / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));

    // Headless: only a log line.
    fs::remove(noted);
    EXPECT_TRUE(headless.OpenPicture(odd));
    EXPECT_TRUE(log.HasContaining("would open \"" + odd.string() + "\""));
    // A file that should not appear cannot be polled for, so a viewer started by mistake is given
    // a fixed 100 ms to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(noted));
}

TEST_F(ShareSheetTest, TheDesktopSheetPutsTextAndLinkOnTheClipboardAndKeepsThePicture) {
    engine::Platform platform;
    engine::PlatformOptions options;
    options.headless = true;
    // The clipboard belongs to SDL's video part, so where that cannot start the test is skipped
    // instead of failed.
    if (auto error = platform.Init(options)) GTEST_SKIP() << "no video here: " << *error;
    engine::Runtime rt;  // the clock is installed in it
    auto clock = std::make_shared<engine::ManualClock>();
    engine::ScopedClock clockScope(clock);
    // Share takes no time argument and reads the installed clock, so noon here becomes 120000 in
    // the expected file name.
    clock->SetLocal(engine::DateTime(2026, 5, 1, 12, 0, 0, 0, engine::DateTimeKind::Local));
    std::ofstream(home / "screenshot2.png") << "png";

    engine::SdlShareSheet sheet;
    const engine::ShareOutcome outcome =
        sheet.Share({"Taken with Ondelle", "https://ondelle.example.org/en/", (home / "screenshot2.png").string()});
    EXPECT_TRUE(outcome.textCopied);
    char* clip = SDL_GetClipboardText();
    // Text and link are joined by one line break, with none at the end.
    EXPECT_STREQ(clip, "Taken with Ondelle\nhttps://ondelle.example.org/en/");
    // SDL hands over a string it allocated, which has to be released with SDL_free.
    SDL_free(clip);
    ASSERT_TRUE(outcome.savedPicture);
    EXPECT_EQ(*outcome.savedPicture, home / "Pictures" / "Ondelle" / "Ondelle-20260501-120000.png");
    EXPECT_TRUE(fs::exists(*outcome.savedPicture));
}

}  // namespace
