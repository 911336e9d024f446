// The house advert in whole headless runs of the game against the development server on a free
// loopback port: the first launch shows it and stores the count and the time, the next within five
// minutes asks for no picture, and each failure the server stages is one line with nothing shown.
// (A reply slower than the request timeout needs a run of known wall time: HouseAdTests has it.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/Preferences.h"
#include "game/content/GameProgram.h"
#include "tests/engine/net/HouseAdServerProcess.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;

class HouseAdProgramTest : public testing::Test {
protected:
    ~HouseAdProgramTest() override { unsetenv("ONDELLE_HOUSE_AD_URL"); }

    // One headless launch of the game against `base`; the log lines of that run. The local server's
    // replies (and the advert they show) land within the first few frames; sixty leave room for a
    // loaded machine.
    std::vector<TestSupport::LogCapture::Line> Launch(const std::string& base, int frames = 60,
                                                      const std::string& screenshot = {}) {
        setenv("ONDELLE_HOUSE_AD_URL", base.c_str(), 1);
        TestSupport::LogCapture log;
        std::vector<std::string> args = {"--headless", "--frames",   std::to_string(frames), "--fixed-dt",
                                         "0.02",       "--data-dir", data.Path().string()};
        // A small window of the phone's shape: what is checked is in the log and the preferences,
        // and a quarter of the pixels is drawn.
        args.insert(args.end(), {"--window", "270x480"});
        if (!screenshot.empty()) args.insert(args.end(), {"--screenshot", screenshot});
        EXPECT_EQ(Aquarium::Content::GameProgram::Run(args), 0);
        return log.Lines();
    }
    static bool Has(const std::vector<TestSupport::LogCapture::Line>& lines, const std::string& part) {
        for (const auto& l : lines)
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    static int Requests(NetTest::HouseAdServerProcess& server, const std::string& part) {
        server.WaitForLine("\x01", 300ms);  // collects what the server has logged so far
        int n = 0;
        for (const std::string& line : server.Lines()) n += line.find(part) != std::string::npos;
        return n;
    }
    std::optional<std::string> Stored(const char* key) {
        engine::Preferences prefs(data / "prefs.db");
        if (!prefs.HasKey(key)) return std::nullopt;
        if (std::string(key) == "HouseAd_LaunchAppKey") return std::to_string(prefs.GetInt(key, 0));
        return prefs.GetString(key, "");
    }

    TestSupport::TempDir data;
};

TEST_F(HouseAdProgramTest, FirstLaunchShowsTheAdvertAndTheSecondOnlyAsksForTheRecord) {
    NetTest::HouseAdServerProcess server;
    auto first = Launch(server.Base());
    EXPECT_TRUE(Has(first, "Start launch_count=1"));
    EXPECT_TRUE(Has(first, "GetAppTexture url = " + server.Base() + "appimage/moon-drift"));
    EXPECT_FALSE(Has(first, "GetAppTexture Error"));
    EXPECT_EQ(Stored("HouseAd_LaunchAppKey"), "1");
    // --fixed-dt runs start at the same fixed moment, so the second launch is "within five minutes".
    const std::optional<std::string> shownAt = Stored("HouseAd_BeforeDisplayTimerKey");
    ASSERT_TRUE(shownAt);
    EXPECT_EQ(shownAt->size(), 19u) << *shownAt;
    EXPECT_EQ(Requests(server, "GET /appimage/moon-drift 200"), 1);

    auto second = Launch(server.Base());
    EXPECT_TRUE(Has(second, "Start launch_count=2"));
    EXPECT_TRUE(Has(second, "5分、時間が経過してないので表示しない"));
    EXPECT_EQ(Requests(server, "GET /appinfo?"), 2);
    EXPECT_EQ(Requests(server, "GET /appimage"), 1) << "no picture request on the second launch";
    EXPECT_EQ(Stored("HouseAd_LaunchAppKey"), "2");
}

TEST_F(HouseAdProgramTest, APlayersStartWithNoServerConfiguredAsksAndSaysNothing) {
    auto lines = Launch("", 60);
    for (const auto& l : lines) {
        EXPECT_EQ(l.text.find("GetApp"), std::string::npos) << l.text;
        EXPECT_EQ(l.text.find("launch_count"), std::string::npos) << l.text;
    }
    EXPECT_FALSE(Stored("HouseAd_LaunchAppKey"));
}

TEST_F(HouseAdProgramTest, EachStagedFailureIsOneLineAndNothingIsShownOrStored) {
    struct Case {
        std::vector<std::string> flags;
        const char* line;
        int frames;
    } cases[] = {
        {{"--status", "500"}, "GetAppInfo ErrorHTTP status 500", 60},
        {{"--malformed"}, "GetAppInfo reply not read", 60},
        {{"--huge"}, "GetAppInfo Errorreply larger than 65536 bytes refused", 60},
        {{"--bad-image"}, "GetAppTexture Errorpicture does not decode", 60},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(data / "prefs.db");
        std::filesystem::remove_all(data / "save.db");
        NetTest::HouseAdServerProcess server(c.flags);
        auto lines = Launch(server.Base(), c.frames);
        int failures = 0;
        std::string house;  // the client's lines, to say what happened when a check fails
        for (const auto& l : lines) {
            failures += l.text.rfind("GetAppInfo Error", 0) == 0 || l.text.rfind("GetAppInfo reply", 0) == 0 ||
                        l.text.rfind("GetAppTexture Error", 0) == 0;
            if (l.text.find("GetApp") != std::string::npos || l.text.find("launch_count") != std::string::npos)
                house += "\n  " + l.text;
        }
        EXPECT_EQ(failures, 1) << c.line << house;
        EXPECT_TRUE(Has(lines, c.line)) << c.line << house;
        EXPECT_EQ(Stored("HouseAd_LaunchAppKey"), "1") << c.line;
        EXPECT_FALSE(Stored("HouseAd_BeforeDisplayTimerKey")) << c.line << ": nothing was shown";
    }
}

}  // namespace
