/*
 * Checks a key-value preferences store by writing floats, ints and strings through one Preferences
 * object and reading them back, either from that object or from a second one opened on the same
 * path. Each test starts from a path with no file, because the fixture gives it a fresh directory.
 * The cases cover exact values, defaults for absent keys, deletion, reads of the wrong type and
 * the refusal of NaN.
 */
#include <cmath>
#include <limits>

#include "engine/storage/Preferences.h"
#include "engine/storage/StorageError.h"
#include "tests/engine/storage/StorageFixture.h"

namespace {

using engine::Preferences;

class PreferencesTest : public StorageTest::StorageFixture {};

TEST_F(PreferencesTest, ValuesRoundTripExactlyAndSurviveReopening) {
    const float floats[] = {-20.0f,
                            -80.0f,
                            0.0f,
                            -0.0f,
                            0.1f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity()};
    {
        // The inner scope destroys this object before the second one opens, so the later reads
        // come from the file and not from memory.
        Preferences prefs(PrefsPath());
        for (std::size_t i = 0; i < std::size(floats); ++i) prefs.SetFloat("F" + std::to_string(i), floats[i]);
        prefs.SetInt("LaunchCountForReview", std::numeric_limits<std::int32_t>::min());
        prefs.SetString("NotPlayingGameTime", "-9223372036854775808");
        prefs.Flush();
    }
    Preferences prefs(PrefsPath());
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        // The default 1.0f is not among the tested values, so a key that was lost cannot pass as a
        // match.
        const float back = prefs.GetFloat("F" + std::to_string(i), 1.0f);
        EXPECT_EQ(back, floats[i]) << i;
        // -0.0f == 0.0f is true, so the comparison above would miss a lost sign; signbit tells the
        // two apart.
        EXPECT_EQ(std::signbit(back), std::signbit(floats[i])) << i;
    }
    EXPECT_EQ(prefs.GetInt("LaunchCountForReview", 0), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(prefs.GetString("NotPlayingGameTime", "0"), "-9223372036854775808");
}

TEST_F(PreferencesTest, DefaultsHasKeyAndDeleteKey) {
    Preferences prefs(PrefsPath());
    EXPECT_EQ(prefs.GetFloat("BGMVolume", -20.0f), -20.0f);
    EXPECT_EQ(prefs.GetInt("HouseAd_LaunchAppKey", 0), 0);
    EXPECT_EQ(prefs.GetString("NotPlayingGameTime", "0"), "0");
    // The reads above must not have stored their defaults as records.
    EXPECT_FALSE(prefs.HasKey("BGMVolume"));
    prefs.DeleteKey("BGMVolume");  // nothing to delete: no error, and still no file
    EXPECT_FALSE(std::filesystem::exists(PrefsPath()));

    prefs.SetFloat("BGMVolume", -35.5f);
    prefs.SetFloat("SEVolume", -10.0f);
    EXPECT_TRUE(prefs.HasKey("BGMVolume"));
    prefs.DeleteKey("BGMVolume");
    EXPECT_FALSE(prefs.HasKey("BGMVolume"));
    EXPECT_EQ(prefs.GetFloat("BGMVolume", -20.0f), -20.0f);
    EXPECT_EQ(prefs.GetFloat("SEVolume", -20.0f), -10.0f);
}

TEST_F(PreferencesTest, WrongTypeNamesPreferencesFileAndKey) {
    Preferences prefs(PrefsPath());
    prefs.SetString("ReviewCompletedKey", "yes");
    // An int is not widened to float on reading, even though -20 would convert exactly.
    prefs.SetInt("BGMVolume", -20);
    const std::string file = "preferences file \"" + PrefsPath().string() + "\": ";
    try {
        prefs.GetInt("ReviewCompletedKey", 0);
        ADD_FAILURE() << "no WrongTypeError";
    } catch (const engine::WrongTypeError& error) {
        EXPECT_EQ(error.what(), file + "key \"ReviewCompletedKey\" holds a string, not an int");
    }
    try {
        prefs.GetFloat("BGMVolume", -20.0f);
        ADD_FAILURE() << "no WrongTypeError";
    } catch (const engine::WrongTypeError& error) {
        EXPECT_EQ(error.what(), file + "key \"BGMVolume\" holds an int, not a float");
    }
}

TEST_F(PreferencesTest, NaNIsRefusedAndEarlierValueKept) {
    Preferences prefs(PrefsPath());
    prefs.SetFloat("SEVolume", -20.0f);
    EXPECT_THROW(prefs.SetFloat("SEVolume", std::numeric_limits<float>::quiet_NaN()), engine::StorageError);
    // The default here is 0.0f, so -20.0f can only come from the write before the refused one.
    EXPECT_EQ(prefs.GetFloat("SEVolume", 0.0f), -20.0f);
}

}  // namespace
