// The house-advert client: reading the server's record, the display rules and the interval test,
// the dialog texts, the request addresses, and whole launches against the development server on a
// free loopback port (what is asked, shown and stored, and every failure the server can stage).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/device/LinkOpener.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTexture.h"
#include "game/framework/AppInfo.h"
#include "game/framework/HttpClient.h"
#include "game/framework/Review.h"
#include "tests/engine/net/HouseAdServerProcess.h"
#include "tests/support/SaveWorld.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using VelmarFramework::OwnAd::AppInfo;
using VelmarFramework::OwnAd::HttpClient;

// The tests set up and check the client's saved state through these preference keys, so the
// spelling has to match the client's own. With a different spelling, a time stored by a test would
// go unseen and the client would act as if nothing had been shown.
constexpr const char* LastShownKey = "HouseAd_BeforeDisplayTimerKey";
constexpr const char* LaunchKey = "HouseAd_LaunchAppKey";
// The leading number is the record's display_time in minutes, so this line fits only a record that
// says 5. The 0.5 case in the interval test spells out a line of its own.
constexpr const char* IntervalLine = "5分、時間が経過してないので表示しない";

// Sets or removes an environment variable for one scope and puts the previous value back.
class ScopedEnvironment {
public:
    // The old value is copied into a string before the variable changes, because setenv or
    // unsetenv may invalidate the pointer that getenv returned. A null value means the variable is
    // to be removed.
    ScopedEnvironment(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _previous = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // A variable that was set to an empty text gets that empty text back, and one that was not set
    // is removed again.
    ~ScopedEnvironment() {
        if (_previous)
            ::setenv(_name, _previous->c_str(), 1);
        else
            ::unsetenv(_name);
    }
    // A copy would put the old value back a second time, possibly over a value set in between.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name has to outlive this object.
    const char* _name;
    // No value means the variable was not set, which is different from set but empty.
    std::optional<std::string> _previous;
};
struct ScopedUnset : ScopedEnvironment {
    explicit ScopedUnset(const char* name) : ScopedEnvironment(name, nullptr) {}
};
// The value may be a temporary string: setenv copies the text while the base constructor runs, and
// the pointer is not used afterwards.
struct ScopedSet : ScopedEnvironment {
    ScopedSet(const char* name, const std::string& value) : ScopedEnvironment(name, value.c_str()) {}
};

// Builds dates of the Local kind, for the clock that the tests move with SetLocal and for the
// times they write to the preferences.
engine::DateTime Local(int y, int mo, int d, int h, int mi, int s) {
    return engine::DateTime(y, mo, d, h, mi, s, 0, engine::DateTimeKind::Local);
}

TEST(AppInfo, ReadsStringMembersOverTheInitialValuesAndRefusesWhatIsNotARecord) {
    std::string why;
    // The unknown member "extra" is a number and does no harm, while a known member given as a
    // number, as in {"is_open":1} below, makes the whole record fail.
    auto full = AppInfo::Parse(R"({"title":"T","imageid":"7","is_open":"1","start_show_launch_count":"3",
        "url":"https://example.org/x","display_time":"2.5","yes_button_text":"Go","extra":12})",
                               &why);
    ASSERT_TRUE(full) << why;
    EXPECT_EQ(full->title, "T");
    EXPECT_EQ(full->imageid, "7");
    EXPECT_EQ(full->start_show_launch_count, "3");
    EXPECT_EQ(full->display_time, "2.5");
    EXPECT_EQ(full->yes_button_text, "Go");
    EXPECT_EQ(full->no_button_text, "No");  // absent: kept

    // An object without members is a valid record and leaves the initial values standing, here 5
    // minutes and the default link.
    auto empty = AppInfo::Parse("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->display_time, "5");
    EXPECT_EQ(empty->url, AppInfo::DefaultUrl);
    EXPECT_EQ(AppInfo::ReadInteger(empty->is_open), 0);  // neither reply nor initial value: 0

    // The refusals come in groups: text that is no JSON object or is cut short, strings that do
    // not hold the number their member needs, and known members of the wrong JSON type. "nan" has
    // to be refused by name, because common number parsers accept it and a comparison with it is
    // always false.
    for (const char* bad :
         {"", "[1,2]", "\"text\"", "{\"title\":", "{\"is_open\":\"yes\"}", "{\"start_show_launch_count\":\"1.5\"}",
          "{\"display_time\":\"soon\"}", "{\"display_time\":\"nan\"}", "{\"is_open\":1}", "{\"title\":null}"})
        EXPECT_FALSE(AppInfo::Parse(bad, &why)) << bad;
}

// The server sends a backslash and an n as two characters, and the pair becomes one line break. A
// lone backslash at the end has no partner and stays. The second text thus turns into two breaks,
// two no-break spaces, x and a backslash.
TEST(HouseAdDialogText, ServerLineBreaksBecomeLineBreaksAndSpacesNoBreakSpaces) {
    EXPECT_EQ(HttpClient::ToDialogText("A\\nB C"), "A\nB\u00A0C");
    EXPECT_EQ(HttpClient::ToDialogText("\\n\\n  x\\"), "\n\n\u00A0\u00A0x\\");
    // Only the plain space is replaced; the multi-byte UTF-8 characters around it have to come
    // through whole.
    EXPECT_EQ(HttpClient::ToDialogText("日本語 テキスト"), "日本語\u00A0テキスト");
}

// Texture2D counts its rows from the bottom and the UI picture from the top, so the conversion has
// to turn the rows over. The two marked pixels lie in opposite corners, which exposes a missing
// flip as well as a mirrored column.
TEST(HouseAdPicture, TheUiPictureIsTheWholeTextureTopRowFirst) {
    // Width and height differ so that mixing them up cannot go unnoticed.
    engine::Texture2D texture(2, 3);
    texture.SetPixel(0, 0, {1, 0, 0, 1});  // bottom left
    texture.SetPixel(1, 2, {0, 0, 1, 1});  // top right
    auto picture = HttpClient::ToUiTexture(texture);
    ASSERT_EQ(picture->Width(), 2);
    ASSERT_EQ(picture->Height(), 3);
    const auto& px = picture->Pixels();
    // The index is (row * width + column) * 4 + channel. Bottom left is row 2, column 0, so its
    // red is byte 16; top right is row 0, column 1, so its blue is byte 6. A channel of 1 becomes
    // 255.
    EXPECT_EQ(px[(2 * 2 + 0) * 4 + 0], 255);  // red on the last row
    EXPECT_EQ(px[(0 * 2 + 1) * 4 + 2], 255);  // blue on the first row
}

// A client on its own, with a record set by hand and the clock moved by the test.
class HouseAdRuleTest : public testing::Test, public TestSupport::SaveWorld {
protected:
    // The preferences are bound before the client is added, so that it finds the test's store from
    // the start. None of the tests on this fixture steps the runtime; they call the client's
    // methods directly, with noon as the current time.
    HouseAdRuleTest() {
        rt.ProjectContainer().BindInstance<engine::Preferences>(&prefs);
        rt.Scenes().CreateScene("Tests/HouseAd");
        client = engine::GameObject::Create("HouseAd")->AddComponent<HttpClient>();
        clock->SetLocal(Local(2026, 5, 1, 12, 0, 0));
    }
    // The values are text, as in the server's reply, so the client's own number reading is part of
    // what is tested.
    AppInfo Record(const char* isOpen, const char* start, const char* displayTime = "5") {
        AppInfo info;
        info.is_open = isOpen;
        info.start_show_launch_count = start;
        info.display_time = displayTime;
        return info;
    }
    // Declared before the clock scope, which is installed in it: members are destroyed in reverse
    // order, so the scope ends while the runtime still exists.
    engine::Runtime rt;
    engine::ScopedClock clockScope{clock};  // the world's clock, in this runtime
    // Not owned: the component belongs to the "HouseAd" game object.
    HttpClient* client = nullptr;
};

// The rules are asked in the order debug mode, switch, launch count, interval. The first case
// breaks the other three at once (switched off, launch 1 of 9, shown a minute ago) and is still
// shown, without a log line. Each refusal names the rule that stopped it.
TEST_F(HouseAdRuleTest, TheFirstRuleThatAppliesDecides) {
    struct Case {
        const char* what;
        bool debug;
        const char* isOpen;
        const char* start;
        int launches;
        int minutesSinceShown;  // < 0: never shown
        bool shown;
        const char* line;  // logged, or empty
    } cases[] = {
        {"debug passes whatever the rules", true, "0", "9", 1, 1, true, ""},
        {"switched off", false, "0", "1", 5, -1, false, "表示設定が off になっている"},
        {"any other switch value is on", false, "2", "1", 1, -1, true, ""},
        {"before the first launch", false, "1", "3", 2, -1, false, "launch_app_count=2, start_show_launch_count=3"},
        {"on the first launch", false, "1", "3", 3, -1, true, ""},
        {"shown three minutes ago", false, "1", "1", 2, 3, false, IntervalLine},
        {"shown six minutes ago", false, "1", "1", 2, 6, true, ""},
    };
    // One client, one store and one log serve all cases, so each turn sets the count, the time,
    // the debug flag and the record anew. A value left over from the case before could decide the
    // next one.
    for (const Case& c : cases) {
        prefs.SetInt(LaunchKey, c.launches);
        if (c.minutesSinceShown < 0)
            prefs.DeleteKey(LastShownKey);
        else
            prefs.SetString(LastShownKey,
                            Local(2026, 5, 1, 12, 0, 0).AddSeconds(-60.0 * c.minutesSinceShown).ToString());
        // The time is written with ToString, the form the client reads back: three minutes ago
        // gives 11:57:00, six minutes ago 11:54:00.
        client->IsDebugMode = c.debug;
        client->SetAppInfo(Record(c.isOpen, c.start));
        const size_t before = log.Lines().size();
        EXPECT_EQ(client->ShouldDisplayOwnAd(), c.shown) << c.what;
        // The search covers the whole log, so the refusal lines must differ from case to case; a
        // repeated line would be found even if its own case had logged nothing. An empty text asks
        // for the opposite, that the log has not grown.
        if (*c.line) {
            EXPECT_TRUE(log.Has(c.line)) << c.what;
        } else {
            EXPECT_EQ(log.Lines().size(), before) << c.what;
        }
    }
}

// From 11:55:00 to 12:00:00 is exactly 5 minutes and still too soon; one second more is enough.
// With a display time of 0.5 the border lies at 30 seconds, so 11:55:30 is refused and 11:55:31
// passes. Reading the display time as a whole number would break the second half.
TEST_F(HouseAdRuleTest, TheIntervalMustBeStrictlyLongerThanTheDisplayTime) {
    prefs.SetString(LastShownKey, "2026/05/01 11:55:00");
    client->SetAppInfo(Record("1", "1"));
    EXPECT_FALSE(client->IsElapsedLastLaunchFromDisplayOwnAdTime());  // exactly 5 minutes
    EXPECT_TRUE(log.Has(IntervalLine));
    clock->SetLocal(Local(2026, 5, 1, 12, 0, 1));
    EXPECT_TRUE(client->IsElapsedLastLaunchFromDisplayOwnAdTime());

    client->SetAppInfo(Record("1", "1", "0.5"));  // fractions of minutes count
    clock->SetLocal(Local(2026, 5, 1, 11, 55, 30));
    EXPECT_FALSE(client->IsElapsedLastLaunchFromDisplayOwnAdTime());
    EXPECT_TRUE(log.Has("0.5分、時間が経過してないので表示しない"));
    clock->SetLocal(Local(2026, 5, 1, 11, 55, 31));
    EXPECT_TRUE(client->IsElapsedLastLaunchFromDisplayOwnAdTime());
}

// The stored form is year/month/day with a 24-hour time, so this text cannot be read. If it
// counted as a recent time, no advert would come up, and since a time is stored only when one
// does, the unreadable text would stay.
TEST_F(HouseAdRuleTest, AnUnreadableLastTimeCountsAsNeverShownAndSaysSo) {
    prefs.SetString(LastShownKey, "5/1/2026 11:59 AM");
    client->SetAppInfo(Record("1", "1"));
    EXPECT_TRUE(client->IsElapsedLastLaunchFromDisplayOwnAdTime());
    EXPECT_TRUE(log.HasContaining("\"5/1/2026 11:59 AM\" does not read as a date"));
}

// Characters with a meaning in a query must not split the value: the space becomes %20, & becomes
// %26 and = becomes %3D.
TEST_F(HouseAdRuleTest, QueryValuesAreEncodedAndDebugModeSendsItsOsName) {
    client->localBaseUrl = "http://127.0.0.1:3000/";
    client->BundleIdentifier = "org.example.a b&c=d";
    // A search backwards from position 0 can match only at the start, so a result of 0 means that
    // the address begins with this text. The language value is left open, as nothing here fixes
    // it.
    EXPECT_EQ(client->GetAppInfoUrl().rfind(
                  "http://127.0.0.1:3000/appinfo?bundle_identifier=org.example.a%20b%26c%3Dd&os=Unknown&lang=", 0),
              0u)
        << client->GetAppInfoUrl();
    client->_debugOS = "Android";
    EXPECT_EQ(client->GetOs(), "Unknown");  // only in debug mode
    client->IsDebugMode = true;
    EXPECT_NE(client->GetAppInfoUrl().find("&os=Android&"), std::string::npos);
    // In production mode the address is built on productionBaseUrl and localBaseUrl no longer
    // counts. The slashes in the picture's id become %2F, which keeps the id one path segment:
    // "a/../b" must not climb out of /appimage/.
    client->_connectionMode = VelmarFramework::OwnAd::ConnectionMode::Production;
    client->productionBaseUrl = "https://ads.example.org/";
    AppInfo info;
    info.imageid = "a/../b";
    client->SetAppInfo(info);
    EXPECT_EQ(client->GetAppTextureUrl(), "https://ads.example.org/appimage/a%2F..%2Fb");
}

// Whole launches: the client, the review prompt and the dialog's widgets in a scene, talking to
// the development server.
class HouseAdLaunchTest : public testing::Test, public TestSupport::SaveWorld {
protected:
    HouseAdLaunchTest() { clock->SetLocal(Local(2026, 5, 1, 12, 0, 0)); }

    // Installed in each launch's runtime, with the world's clock.
    engine::LinkOpener::Launcher recordLaunch = [this](const std::vector<std::string>& argv) {
        // The link is the last argument of the command. Nothing is started; true tells the caller
        // that the launch worked.
        opened.push_back(argv.back());
        return true;
    };

    // One run of the app. The runtime comes first and so is destroyed last, after the clock and
    // launcher scopes installed in it. The plain pointers lead to objects of that runtime's scene
    // and must not be used once the Launch is gone.
    struct Launch {
        engine::Runtime rt;
        std::optional<engine::ScopedClock> clockScope;
        std::optional<engine::ScopedService<engine::LinkOpener::Launcher>> launcherScope;
        HttpClient* client = nullptr;
        VelmarFramework::Review* review = nullptr;
        engine::GameObject* dialog = nullptr;
        engine::GameObject* guard = nullptr;
        engine::Text* title = nullptr;
        engine::Image* image = nullptr;
    };

    // Builds a new runtime and scene over the fixture's preferences, which is how counts and times
    // carry over from one launch to the next. It returns after a single frame, so the caller has
    // to run more frames before a reply can be handled. An empty base leaves the choice of server
    // to the environment variable or the file.
    std::unique_ptr<Launch> StartLaunch(const std::string& base) {
        auto l = std::make_unique<Launch>();
        // The scopes are optional so that they can be filled in here, once the runtime they belong
        // to exists.
        l->clockScope.emplace(clock);
        l->launcherScope.emplace(recordLaunch);
        l->rt.ProjectContainer().BindInstance<engine::Preferences>(&prefs);
        l->rt.Scenes().CreateScene("Tests/HouseAd");
        l->review = engine::GameObject::Create("Review")->AddComponent<VelmarFramework::Review>();
        // Wired while inactive, as a scene is, so that it wakes with its settings in place.
        engine::GameObject* root = engine::GameObject::Create("HouseAd");
        root->SetActive(false);
        l->client = root->AddComponent<HttpClient>();
        l->guard = engine::GameObject::Create("TouchGuardPanel", &root->GetTransform());
        l->dialog = engine::GameObject::Create("Dialog", &root->GetTransform());
        auto child = [&](const char* name) { return engine::GameObject::Create(name, &l->dialog->GetTransform()); };
        l->title = child("Title")->AddComponent<engine::Text>();
        l->image = child("Picture")->AddComponent<engine::Image>();
        l->client->_dialog = l->dialog;
        l->client->_touchGuardPanel = l->guard;
        l->client->_titleText = l->title;
        l->client->_image = l->image;
        l->client->_yesButton = child("Yes")->AddComponent<engine::Button>();
        l->client->_noButton = child("No")->AddComponent<engine::Button>();
        l->client->_review = l->review;
        // The same identifier appears in the request that the first launch test looks for.
        l->client->BundleIdentifier = "org.example.ondelle";
        l->client->localBaseUrl = base;
        root->SetActive(true);
        l->rt.Step(0.02f);
        return l;
    }

    // Runs frames until done holds or the wall-clock limit passes.
    // Notes the longest frame, so a test can tell that no frame waited on the network.
    bool PumpUntil(Launch& l, const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        // The limit runs on the steady clock, because the game's clock stands still unless a test
        // moves it. The frame count is only a second stop: with 2 ms of sleep a frame, 100000
        // frames take at least 200 s, far beyond the limits used here.
        const auto until = std::chrono::steady_clock::now() + limit;
        for (int frame = 0; frame < 100000 && !done(); ++frame) {
            if (std::chrono::steady_clock::now() > until) return false;
            // Only the step is timed; the sleep below, which leaves time to the server, does not
            // count as part of a frame.
            const auto start = std::chrono::steady_clock::now();
            l.rt.Step(0.02f);
            longestFrame = std::max(longestFrame, std::chrono::steady_clock::now() - start);
            std::this_thread::sleep_for(2ms);
        }
        return done();
    }
    // Keeps growing over several calls until a test sets it back to zero. The frame that
    // StartLaunch runs itself is not measured.
    std::chrono::steady_clock::duration longestFrame{};
    // Whether a line logged from index `from` on contains part.
    bool LoggedSince(size_t from, const std::string& part) const {
        for (size_t i = from; i < log.Lines().size(); ++i)
            if (log.Lines()[i].text.find(part) != std::string::npos) return true;
        return false;
    }
    // A launch ends when the dialog is up or a line (logged from index `from` on) says why not.
    bool RunUntilSettled(Launch& l, std::chrono::milliseconds limit = 10s, size_t from = 0) {
        // True means only that the launch came to an end, well or badly, so the caller still has
        // to check which. When launches share the log, from has to lie past the older lines, or
        // one of them would end the wait at once.
        return PumpUntil(
            l,
            [&] {
                // These are parts of lines: "分、" matches the interval line whatever its number of
                // minutes.
                for (const char* end : {"GetAppInfo Error", "GetAppInfo reply", "GetAppTexture Error", "分、",
                                        "launch_app_count=", "off になっている"})
                    if (LoggedSince(from, end)) return true;
                return l.dialog->ActiveSelf();
            },
            limit);
    }
    // The count runs from the server's start, so it adds up over launches. No request line is
    // expected to contain the byte waited for, so each call takes the full 300 ms, which gives
    // late lines time to arrive.
    static int Requests(NetTest::HouseAdServerProcess& server, const std::string& part) {
        server.WaitForLine("\x01", 300ms);  // collects what the server has logged so far
        int n = 0;
        for (const std::string& line : server.Lines()) n += line.find(part) != std::string::npos;
        return n;
    }

    // The links handed to the launcher, in order, over all launches of one test.
    std::vector<std::string> opened;
};

TEST_F(HouseAdLaunchTest, FirstLaunchShowsTheAdvertAndTheNextWithinFiveMinutesAsksForNoPicture) {
    NetTest::HouseAdServerProcess server;
    auto first = StartLaunch(server.Base());
    ASSERT_TRUE(PumpUntil(*first, [&] { return first->dialog->ActiveSelf(); }));
    EXPECT_TRUE(log.Has("Start launch_count=1"));
    EXPECT_TRUE(first->guard->ActiveSelf());
    // The title has been through ToDialogText, hence the no-break spaces and the real line break.
    EXPECT_EQ(first->title->GetText(), "Moon\u00A0Drift\nfrom\u00A0the\u00A0makers\u00A0of\u00A0Ondelle");
    ASSERT_TRUE(first->image->Texture());
    EXPECT_GT(first->image->Texture()->Width(), 0);
    EXPECT_EQ(prefs.GetInt(LaunchKey, 0), 1);
    EXPECT_EQ(prefs.GetString(LastShownKey, ""), "2026/05/01 12:00:00");
    EXPECT_EQ(Requests(server, "GET /appimage/moon-drift"), 1);
    EXPECT_EQ(Requests(server, "GET /appinfo?bundle_identifier=org.example.ondelle&os=Unknown&lang="), 1);

    first->client->OnYesButton();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/ondelle-maker/moon-drift"}));
    EXPECT_FALSE(first->client->GetGameObject().ActiveSelf());
    // The first app has to be gone before the next starts, so that two runtimes do not exist side
    // by side.
    first.reset();

    // Three minutes after the advert is within the five the interval rule asks for.
    clock->SetLocal(Local(2026, 5, 1, 12, 3, 0));
    auto second = StartLaunch(server.Base());
    ASSERT_TRUE(RunUntilSettled(*second));
    EXPECT_TRUE(log.Has("Start launch_count=2"));
    EXPECT_TRUE(log.Has(IntervalLine));
    EXPECT_FALSE(second->dialog->ActiveSelf());
    // The totals show where the rules are applied: the second launch asks for the record, which
    // makes two, but is refused before the picture, which stays at one.
    EXPECT_EQ(Requests(server, "GET /appinfo"), 2);
    EXPECT_EQ(Requests(server, "GET /appimage"), 1);
    // A refused launch must leave the stored time alone; otherwise a player who starts the game
    // often would keep pushing the next advert away.
    EXPECT_EQ(prefs.GetString(LastShownKey, ""), "2026/05/01 12:00:00");
}

TEST_F(HouseAdLaunchTest, ALaunchWithTheReviewDueShowsThePromptLeavesTheCountAndAsksNothing) {
    NetTest::HouseAdServerProcess server;
    // The launch below raises this count to 4, and every fourth launch is due for the review
    // prompt.
    prefs.SetInt("LaunchCountForReview", 3);
    prefs.SetInt(LaunchKey, 7);
    auto launch = StartLaunch(server.Base());
    ASSERT_TRUE(launch->review->ShouldRequest());
    // Gives the client frames in which it could have sent a request, so that the zero below means
    // something.
    for (int i = 0; i < 20; ++i) launch->rt.Step(0.02f);
    EXPECT_EQ(prefs.GetInt(LaunchKey, 0), 7);
    EXPECT_FALSE(log.HasContaining("Start launch_count"));
    EXPECT_EQ(Requests(server, "GET /"), 0);
}

TEST_F(HouseAdLaunchTest, EveryServerFailureIsOneLineAndShowsAndStoresNothing) {
    struct Case {
        std::vector<std::string> flags;
        const char* line;
    } cases[] = {
        {{"--status", "500"}, "GetAppInfo ErrorHTTP status 500"},
        {{"--malformed"}, "GetAppInfo reply not read: the reply is not a JSON object"},
        {{"--huge"}, "GetAppInfo Errorreply larger than 65536 bytes refused"},
        {{"--bad-image"}, "GetAppTexture Errorpicture does not decode"},
        // Past the 15 s whole-request timeout; the frames go on meanwhile.
        {{"--delay-ms", "20000"}, "GetAppInfo ErrorTimeout was reached"},
    };
    prefs.SetInt("ReviewCompletedKey", 1);  // four launches: the fourth would be the review prompt's
    for (const Case& c : cases) {
        NetTest::HouseAdServerProcess server(c.flags);
        // Without this a stored time could stop a case by the interval rule, and the check at the
        // end of the loop could not tell whether this launch stored one.
        prefs.DeleteKey(LastShownKey);
        const size_t from = log.Lines().size();
        auto launch = StartLaunch(server.Base());
        // Set back after StartLaunch, so the frames of the case before do not count.
        longestFrame = {};
        // The limit of 20 s lies above the 15 s timeout that the delayed case has to run into.
        ASSERT_TRUE(RunUntilSettled(*launch, 20s, from)) << c.line;
        EXPECT_LT(longestFrame, std::chrono::milliseconds(250)) << c.line << ": a frame waited on the network";
        // A few more frames, so that a second failure line would turn up before the lines are
        // counted.
        for (int i = 0; i < 10; ++i) launch->rt.Step(0.02f);
        EXPECT_TRUE(LoggedSince(from, c.line)) << c.line;
        int failures = 0;
        for (size_t i = from; i < log.Lines().size(); ++i) {
            const std::string& text = log.Lines()[i].text;
            // The first part fits the request and picture errors, the second a reply that could
            // not be parsed. A line that fits both still counts once.
            failures += text.find(" Error") != std::string::npos || text.find("not read") != std::string::npos;
        }
        EXPECT_EQ(failures, 1) << c.line;
        EXPECT_FALSE(launch->dialog->ActiveSelf()) << c.line;
        EXPECT_FALSE(prefs.HasKey(LastShownKey)) << c.line;
    }
}

TEST_F(HouseAdLaunchTest, ARefusedConnectionIsOneInfoLine) {
    int port = 0;
    {
        NetTest::HouseAdServerProcess server;  // a port that was free a moment ago and is closed again
        port = server.Port();
    }
    auto launch = StartLaunch("http://127.0.0.1:" + std::to_string(port) + "/");
    ASSERT_TRUE(RunUntilSettled(*launch, 8s));
    int errors = 0, failures = 0;
    for (const auto& l : log.Lines()) {
        // Every line of the log is looked at, so a warning from any other part of the launch would
        // fail the test too.
        errors += l.level != engine::LogLevel::Info;
        failures += l.text.rfind("GetAppInfo Error", 0) == 0;
    }
    EXPECT_EQ(errors, 0) << "a tester's server being down is no error of the game";
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(launch->dialog->ActiveSelf());
}

// A player's game has no server configured: a launch sends nothing, counts nothing, says nothing.
TEST_F(HouseAdLaunchTest, OnlyAConfiguredServerIsAskedTheVariableBeforeTheFile) {
    NetTest::HouseAdServerProcess server;
    // The machine running the tests may have this variable set, which would give the quiet launch
    // a server.
    ScopedUnset noVariable(HttpClient::BaseUrlVariable);
    prefs.SetInt("ReviewCompletedKey", 1);  // the review prompt never takes a launch here
    {
        auto quiet = StartLaunch("");
        for (int i = 0; i < 30; ++i) quiet->rt.Step(0.02f);
        // The message after the check is evaluated only when the check fails, so front() is not
        // called on an empty log.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        EXPECT_FALSE(prefs.HasKey(LaunchKey));
        EXPECT_EQ(Requests(server, "GET /"), 0);
    }
    // The file in the data folder: its first line, "/" added.
    const std::string base = server.Base();
    // The base ends in "/", which is cut off here so that the client has to add it. The second
    // line must be ignored. The temporary stream closes at the end of the statement, so the file
    // is complete before the launch reads it.
    std::ofstream(dir / HttpClient::BaseUrlFileName) << base.substr(0, base.size() - 1) << "\nnotes\n";
    {
        auto launch = StartLaunch("");
        ASSERT_TRUE(RunUntilSettled(*launch));
        EXPECT_EQ(Requests(server, "GET /appinfo?"), 1);
        // A count of 1 also shows that the quiet launch before was not counted.
        EXPECT_EQ(prefs.GetInt(LaunchKey, 0), 1);
    }
    // The variable wins over the file.
    std::ofstream(dir / HttpClient::BaseUrlFileName) << "http://127.0.0.1:9/\n";
    {
        // The file now names another address, so a request that reaches this server can only come
        // from the variable.
        ScopedSet variable(HttpClient::BaseUrlVariable, base);
        auto launch = StartLaunch("");
        // The clock has not moved since the launch before showed its advert, so this one ends with
        // the interval line. Only lines from here on are searched.
        ASSERT_TRUE(RunUntilSettled(*launch, 10s, log.Lines().size()));
        EXPECT_EQ(Requests(server, "GET /appinfo?"), 2);
    }
}

TEST_F(HouseAdLaunchTest, ABadSettingMeansNoAdvertsInOneInfoLine) {
    ScopedUnset noVariable(HttpClient::BaseUrlVariable);
    const std::filesystem::path file = dir / HttpClient::BaseUrlFileName;
    struct Case {
        const char* what;
        // Prepares the file, or leaves it missing. It has to return void, because ASSERT_EQ in the
        // FIFO case leaves the function with a plain return.
        std::function<void()> make;
        std::string line;  // "": nothing said
    };
    // Opening a FIFO for reading normally blocks until somebody writes to it, so the kind of file
    // has to be checked before it is opened; otherwise the last case would hang. The escape byte
    // in the third case has to come out as the four characters \x1b.
    const Case cases[] = {
        {"no file", [] {}, ""},
        {"not a web address", [&] { std::ofstream(file) << "ftp://127.0.0.1/\n"; },
         "holds \"ftp://127.0.0.1/\", not an http or https address"},
        {"escape bytes", [&] { std::ofstream(file) << "http://127.0.0.1/\x1b[2J\n"; },
         "holds \"http://127.0.0.1/\\x1b[2J\""},
        {"a space", [&] { std::ofstream(file) << "http://127.0.0.1/a b\n"; }, "holds \"http://127.0.0.1/a b\""},
        {"a FIFO, refused unread", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "is not a regular file"},
    };
    for (const Case& c : cases) {
        // Removing a file that is not there is no error, so this works for the first case too. It
        // is needed before the FIFO, since mkfifo fails when the path exists.
        std::filesystem::remove(file);
        c.make();
        const size_t before = log.Lines().size();
        EXPECT_EQ(HttpClient::ConfiguredBaseUrl(dir.Path()), "") << c.what;
        // Comparing the number of lines also catches a second message about the same setting.
        EXPECT_EQ(log.Lines().size() - before, c.line.empty() ? 0u : 1u) << c.what;
        if (!c.line.empty()) {
            EXPECT_TRUE(LoggedSince(before, c.line)) << c.what << ": " << log.Lines().back().text;
            EXPECT_EQ(log.Lines().back().level, engine::LogLevel::Info) << c.what;
        }
    }
}

// The server's words reach the log (and the terminal) escaped, and only the start of its reply.
TEST_F(HouseAdLaunchTest, TheServersTextIsLoggedEscapedAndCut) {
    // Declared before the server, so the folder is removed only after the server that reads from
    // it has ended.
    TestSupport::TempDir samples;
    std::ofstream(samples / "appinfo.json") << R"({"title": "T", "is_open": "1", "start_show_launch_count": "1",)"
                                            << R"( "description": ")" << std::string(400, 'd') << R"(",)"
                                            << R"( "display_time": "5\u001b[2J\n[error] forged"})";
    NetTest::HouseAdServerProcess server({"--samples", samples.Path().string()});
    auto launch = StartLaunch(server.Base());
    ASSERT_TRUE(RunUntilSettled(*launch));
    // Written out unescaped, the line break would make "[error] forged" look like a log line of
    // its own.
    EXPECT_TRUE(log.Has("GetAppInfo reply not read: display_time is not a number: \"5\\x1b[2J\\x0a[error] forged\""));
    for (const auto& l : log.Lines()) {
        // The cast is needed where char is signed: the bytes of UTF-8 text would be negative there
        // and fail the comparison.
        for (char ch : l.text) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << l.text;
        // A run of 300 out of the 400 letters could appear only if far more than the start of the
        // reply were logged.
        EXPECT_EQ(l.text.find(std::string(300, 'd')), std::string::npos) << "the whole reply at Info";
    }
    EXPECT_TRUE(log.HasContaining("GetAppInfo received ")) << "the start of the reply, for a tester";

    // The link goes through the log by another path, when the button is pressed, so it is tested
    // with a record set by hand.
    AppInfo info;
    info.url = "https://example.org/\x1b]0;title\x07\n[error] forged";
    launch->client->SetAppInfo(info);
    launch->client->OnYesButton();
    EXPECT_TRUE(log.Has("OpenURL=https://example.org/\\x1b]0;title\\x07\\x0a[error] forged"));
}

// The record is set by hand, so no reply is needed. A link of another kind is still logged and the
// advert still closes, but the launcher is not called.
TEST_F(HouseAdLaunchTest, ALinkThatIsNotHttpIsNotOpened) {
    auto launch = StartLaunch("http://127.0.0.1:9/");
    AppInfo info;
    info.url = "file:///etc/passwd";
    launch->client->SetAppInfo(info);
    launch->client->OnYesButton();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.Has("OpenURL=file:///etc/passwd"));
    EXPECT_FALSE(launch->client->GetGameObject().ActiveSelf());
}

}  // namespace
