// A write the disk refuses must not throw into the game's frame: it is logged with file, key and
// reason, kept for the program to stop on, and nothing after it lands; what was committed before
// stays. The disk is made to refuse through a file-size limit (root ignores permissions).

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "engine/storage/Preferences.h"
#include "engine/storage/SaveFile.h"
#include "tests/engine/storage/StorageFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::SaveFile;

// Files may not grow past `bytes` while the scope lasts; a write past it fails with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uintmax_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_old);
        _oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _old;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_old);
        std::signal(SIGXFSZ, _oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _old{};
    void (*_oldHandler)(int) = nullptr;
};

class WriteFailureTest : public StorageTest::StorageFixture {
protected:
    TestSupport::LogCapture log;

    std::uintmax_t WalSize() const { return std::filesystem::file_size(SavePath().string() + "-wal"); }
};

TEST_F(WriteFailureTest, AFailedWriteIsLoggedKeptAndStopsLaterWritesWithoutThrowing) {
    {
        SaveFile save(SavePath());
        EXPECT_TRUE(save.SetInt("Money", 1));
        save.SetString("CurrentBGM", "Underwater_Audio");
        EXPECT_FALSE(save.WriteFailure());
        {
            // The WAL may not grow by another frame.
            FileSizeLimit full(WalSize());
            bool landed = true;
            EXPECT_NO_THROW(landed = save.SetInt("Money", 2));
            EXPECT_FALSE(landed);
            EXPECT_NO_THROW(landed = save.SetIntList("ItemList", {5, 6}));
            EXPECT_FALSE(landed);
        }
        ASSERT_TRUE(save.WriteFailure());
        const engine::StorageError& failure = *save.WriteFailure();
        const std::string message = failure.what();
        EXPECT_EQ(failure.Path(), SavePath());
        EXPECT_EQ(failure.Key(), "Money");
        EXPECT_EQ(message.rfind("save file \"" + SavePath().string() + "\": writing key \"Money\" failed (", 0), 0u)
            << message;
        EXPECT_TRUE(log.Has(message)) << "the failure is logged where it happens";

        // With room again, nothing after the failure lands: the game is stopping on it.
        EXPECT_FALSE(save.SetInt("Money", 3));
        EXPECT_EQ(save.GetInt("Money"), 1);
        EXPECT_FALSE(save.HasKey("ItemList"));
    }
    SaveFile reopened(SavePath());
    EXPECT_EQ(reopened.GetInt("Money"), 1);
    EXPECT_EQ(reopened.GetString("CurrentBGM"), "Underwater_Audio");
    EXPECT_FALSE(reopened.WriteFailure());
}

TEST_F(WriteFailureTest, AFailedCommitOfAGroupLandsNoneOfIt) {
    {
        SaveFile save(SavePath());
        save.SetInt("SaveDataVersion", 0);
        {
            FileSizeLimit full(WalSize());
            auto batch = save.BeginTransaction("the initial records");
            save.SetInt("Money", 400);
            save.SetInt("SaveDataVersion", 3);
            batch.Commit();
        }
        ASSERT_TRUE(save.WriteFailure());
        EXPECT_NE(std::string(save.WriteFailure()->what()).find("writing the initial records failed ("),
                  std::string::npos)
            << save.WriteFailure()->what();
    }
    SaveFile reopened(SavePath());
    EXPECT_EQ(reopened.GetInt("SaveDataVersion"), 0);
    EXPECT_FALSE(reopened.HasKey("Money"));
}

TEST_F(WriteFailureTest, AGroupLeftWithoutCommitIsRolledBack) {
    SaveFile save(SavePath());
    {
        auto batch = save.BeginTransaction("the initial records");
        save.SetInt("Money", 400);
    }
    EXPECT_FALSE(save.HasKey("Money"));
    save.SetInt("Money", 5);  // the store is usable afterwards
    EXPECT_EQ(save.GetInt("Money"), 5);
    EXPECT_FALSE(save.WriteFailure());
}

TEST_F(WriteFailureTest, PreferencesLatchTheirOwnFailure) {
    engine::Preferences prefs(PrefsPath());
    prefs.SetFloat("BGMVolume", -20.0f);
    {
        FileSizeLimit full(std::filesystem::file_size(PrefsPath().string() + "-wal"));
        EXPECT_NO_THROW(prefs.SetFloat("SEVolume", -3.0f));
    }
    ASSERT_TRUE(prefs.WriteFailure());
    EXPECT_EQ(prefs.WriteFailure()->Key(), "SEVolume");
    EXPECT_EQ(std::string(prefs.WriteFailure()->what()).rfind("preferences file \"" + PrefsPath().string() + "\"", 0),
              0u);
    EXPECT_EQ(prefs.GetFloat("BGMVolume", 0.0f), -20.0f);
}

}  // namespace
