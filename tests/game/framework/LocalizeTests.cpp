// Texts by key: the language choice, the lookup rules, and the shipped table itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/resources/Resources.h"
#include "game/framework/Localize.h"
#include "tests/support/TempDir.h"

using Aquarium::Framework::Localize;
using Aquarium::Framework::LocalizeDataError;
using Aquarium::Framework::LocalizeDataMaster;

namespace {

// Parses a table from text in place of a file; the second argument is the name under which errors
// would report it. The result is shared and const, the form in which Localize holds its table.
std::shared_ptr<const LocalizeDataMaster> Table(const std::string& json) {
    return std::make_shared<const LocalizeDataMaster>(LocalizeDataMaster::Parse(json, "test table"));
}

// Deliberately uneven: an empty text, a key used by two entries and an entry without its English
// field. Parse accepts all three, and the lookup test settles what each one yields.
const char* const SmallTable = R"({"LocalizeDataList": [
    {"key": "OptionCaption", "Japanese": "設定", "English": "Settings"},
    {"key": "OnlyJapanese", "Japanese": "日本語だけ", "English": ""},
    {"key": "Twice", "Japanese": "一つ目", "English": "first"},
    {"key": "Twice", "Japanese": "二つ目", "English": "second"},
    {"key": "NoEnglishField", "Japanese": "英語なし"}
]})";

// Sets a variable for one scope, or removes it when value is null, and puts the earlier state back
// at the end. This lets a case state that a variable is absent, whatever the machine running the
// test has set.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    // Keeps the pointer and not a copy, so the name must outlive the object; the callers pass
    // string literals.
    const char* _name;
    std::optional<std::string> _old;
};

}  // namespace

TEST(Localize, PicksTheTextOfTheDeviceLanguageAndEnglishForAnyOther) {
    struct Case {
        const char* systemLanguage;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Japanese", "OptionCaption", "設定"},
        {"English", "OptionCaption", "Settings"},
        {"French", "OptionCaption", "Settings"},
        {"Unknown", "OptionCaption", "Settings"},
        {"English", "OnlyJapanese", ""},  // no fallback to the other language
        {"Japanese", "OnlyJapanese", "日本語だけ"},
        {"English", "Twice", "first"},  // the first entry of a key wins
        {"Japanese", "Missing", ""},
        {"English", "optioncaption", ""},  // keys are case-sensitive
        {"English", "NoEnglishField", ""},
    };
    Localize localize;
    localize.localizeDataMaster = Table(SmallTable);
    for (const Case& c : cases) {
        // The same Localize serves all cases, so a new source must take effect on the next lookup.
        // The lambda refers to c and is meant for this turn of the loop only.
        localize.SetSystemLanguageSource([&] { return std::string(c.systemLanguage); });
        EXPECT_EQ(localize.GetText(c.key), c.expected) << c.systemLanguage << " " << c.key;
    }
}

TEST(Localize, DeviceLanguageComesFromTheLocaleEnvironmentInItsOrder) {
    // LC_ALL comes before LC_MESSAGES, and that before LANG. A null stands for a variable that is
    // not set; with none set, or with the C locale, the language is English.
    struct Case {
        const char *lcAll, *lcMessages, *lang;
        const char* expected;
    } cases[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", "Japanese"},
        {nullptr, nullptr, "fr_FR.UTF-8", "French"},
        {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", "Japanese"},
        {"en_GB.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", "English"},
        {"", "", "de", "German"},  // empty variables are skipped
        {nullptr, nullptr, "C.UTF-8", "English"},
        {nullptr, nullptr, "xx_YY", "Unknown"},
        {nullptr, nullptr, nullptr, "English"},
    };
    for (const Case& c : cases) {
        // All three are set or removed in every case, otherwise the locale of the machine would
        // decide the cases that leave one out.
        ScopedEnv a("LC_ALL", c.lcAll), m("LC_MESSAGES", c.lcMessages), l("LANG", c.lang);
        EXPECT_EQ(Localize::LanguageNameFromEnvironment(), c.expected) << (c.lang ? c.lang : "(no LANG)");
    }
    // Enough on its own, because LC_ALL outranks the other two whatever they hold.
    ScopedEnv a("LC_ALL", "fr_FR.UTF-8");
    Localize localize;
    EXPECT_EQ(localize.SystemLanguage(), "French");
    // The system language is reported as it is, but the device language is the one used for the
    // table, which has no French.
    EXPECT_EQ(localize.GetDeviceLanguage(), "English");
}

TEST(Localize, LangOptionTakesCodesOrLanguageNames) {
    EXPECT_EQ(Localize::LanguageNameFromOption("ja"), "Japanese");
    EXPECT_EQ(Localize::LanguageNameFromOption("en"), "English");
    EXPECT_EQ(Localize::LanguageNameFromOption("Japanese"), "Japanese");
    // The region after the underscore plays no part in the choice.
    EXPECT_EQ(Localize::LanguageNameFromOption("fr_CA"), "French");
    EXPECT_EQ(Localize::LanguageNameFromOption("Klingon"), "Unknown");
}

TEST(Localize, FormatFillsNumberedPlaceHoldersAndLeavesOthers) {
    EXPECT_EQ(Localize::Format("Day {0}", {"3"}), "Day 3");
    EXPECT_EQ(Localize::Format("{1}/{0} {1}", {"a", "b"}), "b/a b");
    // A number without an argument stays visible in the text, neither dropped nor read past the
    // end of the list.
    EXPECT_EQ(Localize::Format("{0} and {2}", {"x"}), "x and {2}");
    EXPECT_EQ(Localize::Format("{x} {} {", {"x"}), "{x} {} {");
}

TEST(LocalizeDataMaster, RefusesATableThatIsNotTheLayout) {
    EXPECT_THROW(LocalizeDataMaster::Parse("not json", "t"), LocalizeDataError);
    EXPECT_THROW(LocalizeDataMaster::Parse(R"({"entries": []})", "t"), LocalizeDataError);
    // An entry must have a key, although it may lack a language, as NoEnglishField does in the
    // small table.
    EXPECT_THROW(LocalizeDataMaster::Parse(R"({"LocalizeDataList": [{"Japanese": "鍵なし"}]})", "t"),
                 LocalizeDataError);
    EXPECT_THROW(LocalizeDataMaster::Parse(R"({"LocalizeDataList": [{"key": "K", "English": 3}]})", "t"),
                 LocalizeDataError);
    // A file that cannot be opened gives the same exception type as bad content, so a caller needs
    // only one handler.
    EXPECT_THROW(LocalizeDataMaster::LoadFile("/nonexistent/localize.json"), LocalizeDataError);
}

// Each refusal says what is wrong and where, not "not valid JSON" for all.
TEST(LocalizeDataMaster, ABadTableFileSaysWhatIsWrong) {
    TestSupport::TempDir dir;
    // Binary mode puts the text on disk byte for byte, which keeps the sizes and positions
    // expected below exact.
    auto write = [&](const char* name, const std::string& text) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    };
    // An endless device behind an ordinary file name: it must be refused by its kind, since
    // reading it would not end.
    std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
    struct Case {
        std::string path;
        std::string expected;
    };
    const Case cases[] = {
        {write("twice.json", R"({"LocalizeDataList": [{"key": "A", "English": "a"},)"
                             R"( {"key": "B", "English": "b", "English": "bb"}]})"),
         "entry 1 (key \"B\"): duplicate key \"English\""},
        {write("broken.json", "{\"LocalizeDataList\": [\n  {\"key\": \"A\" \"English\": \"a\"}]}"),
         "not valid JSON at line 2, column 23"},
        {write("big.json", R"({"LocalizeDataList": []})" + std::string(LocalizeDataMaster::MaxBytes, '\n')),
         "is larger than 4 MiB"},
        {(dir / "zero.json").string(), "is not a regular file"},
        {write("escape.json", R"({"LocalizeDataList": [], "\u001b[2J": 1, "\u001b[2J": 2})"),
         "/: duplicate key \"\\x1b[2J\""},  // the terminal sees no escape sequence
    };
    for (const Case& c : cases) {
        try {
            (void)LocalizeDataMaster::LoadFile(c.path);
            ADD_FAILURE() << c.path << ": accepted";
        } catch (const LocalizeDataError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.path), std::string::npos) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
            // No control character may reach the message, not even a line break. The cast is
            // needed because char may be signed, which would make the bytes of non-ASCII letters
            // negative.
            for (char ch : message) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << message;
        }
    }
}

// The shipped table: every key once, both texts, and every catalogue name and every key that a
// literal call in the game's code asks for.
TEST(LocalizeTable, HoldsBothTextsOfEveryKeyOnceAndEveryKeyTheGameAsksFor) {
    auto table = LocalizeDataMaster::LoadDefault();
    std::set<std::string> keys;
    for (const auto& entry : table->LocalizeDataList) {
        // insert reports false in second when the key is already in the set, so one pass both
        // collects the keys and finds duplicates.
        EXPECT_TRUE(keys.insert(entry.key).second) << "duplicate key " << entry.key;
        EXPECT_FALSE(entry.Japanese.empty()) << entry.key;
        EXPECT_FALSE(entry.English.empty()) << entry.key;
    }

    std::ifstream shopFile(engine::Resources::AssetPath("data/shop.json"));
    ASSERT_TRUE(shopFile) << "the catalogue";
    nlohmann::json shop = nlohmann::json::parse(shopFile);
    for (const auto& product : shop["shopData"])
        EXPECT_TRUE(keys.count(product["name"].get<std::string>())) << product["name"];

    // Literal keys in calls of GetText / GetFormat and of the screen's own helpers.
    const std::regex call(
        R"re((?:GetText|GetFormat|\bText|\blabel|ShowChangeLabel|FooterButton\(s, footer, "\w+",)\s*\(?\s*"([A-Za-z][A-Za-z ]*)")re");
    // ONDELLE_ASSET_DIR is a name known to the compiler here, not the environment variable read
    // elsewhere. The sources are expected in the folder "game" beside the assets.
    const std::filesystem::path gameDir = std::filesystem::path(ONDELLE_ASSET_DIR).parent_path() / "game";
    ASSERT_TRUE(std::filesystem::exists(gameDir)) << gameDir;
    int found = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(gameDir)) {
        if (file.path().extension() != ".cpp" && file.path().extension() != ".h") continue;
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        // Kept in a named variable because the regex iterators point into this string and must not
        // outlive it.
        std::string source = text.str();
        // Finds only keys written as literals and made of letters and blanks; a key put together
        // at run time goes unnoticed. Group 1 is the key without its quotes.
        for (auto it = std::sregex_iterator(source.begin(), source.end(), call); it != std::sregex_iterator(); ++it) {
            ++found;
            EXPECT_TRUE(keys.count((*it)[1].str())) << (*it)[1].str() << " asked in " << file.path().filename();
        }
    }
    // With no matches the loop above would check nothing and still pass. The minimum makes the
    // test fail when the helpers are renamed and the pattern stops matching.
    EXPECT_GT(found, 30) << "the scan no longer finds the key calls";
}
