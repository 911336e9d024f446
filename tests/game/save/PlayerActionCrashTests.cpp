// Every player action that moves money or goods is all or nothing on disk: killed just before or
// just after any write, truncate or sync it makes on the save files, the next start finds the
// save data exactly as before the action or exactly as after it (so never a debit without its
// item, a grant without its record, or more jellyfish shown than owned), and once the action has
// returned its writes are there. The actions are driven through the presenters the buttons call.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/domain/DailyBonus.h"
#include "game/domain/PlayerActions.h"
#include "game/domain/ShopData.h"
#include "game/domain/ShopModel.h"
#include "game/presentation/FooterMenuPresenter.h"
#include "game/presentation/ProductContentPresenter.h"
#include "game/presentation/ProductContentView.h"
#include "game/presentation/WelcomeBackPresenter.h"
#include "game/presentation/WelcomeBackView.h"
#include "game/util/GameConstants.h"
#include "tests/game/save/SaveStoreFixture.h"
#include "tests/support/CrashHarness.h"

using Aquarium::Category;
using Aquarium::CurrencyType;
using Aquarium::SaveDataManager;
using Aquarium::Data::ShopParam;

namespace {

// A VFS in front of the default one that counts the calls that change a file (xWrite,
// xTruncate, xSync) and, once armed, SIGKILLs the process just before or just after call number
// `KillAt`. Installed as the default VFS, so every connection opened afterwards goes through it.
struct WriteBoundaries {
    static inline sqlite3_vfs* real = nullptr;
    static inline sqlite3_vfs shim{};
    static inline sqlite3_io_methods methods{};
    static inline bool armed = false;
    static inline int count = 0;
    static inline int killAt = -1;
    static inline bool killAfter = false;

    struct File {
        sqlite3_file base;
        sqlite3_file* inner;
    };
    static sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

    static void Before() {
        if (armed && count == killAt && !killAfter) std::raise(SIGKILL);
    }
    static void After() {
        if (armed && count == killAt && killAfter) std::raise(SIGKILL);
        if (armed) ++count;
    }
    template <class Call>
    static int Boundary(Call call) {
        Before();
        const int rc = call();
        After();
        return rc;
    }

    static void Install() {
        if (real) return;
        sqlite3_initialize();
        real = sqlite3_vfs_find(nullptr);
        shim = *real;
        shim.zName = "write-boundaries";
        shim.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        shim.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
            auto* f = reinterpret_cast<File*>(file);
            f->inner = reinterpret_cast<sqlite3_file*>(f + 1);
            const int rc = real->xOpen(real, name, f->inner, flags, outFlags);
            file->pMethods = (rc == SQLITE_OK && f->inner->pMethods) ? &methods : nullptr;
            return rc;
        };
        methods.iVersion = 3;
        methods.xClose = [](sqlite3_file* f) { return Inner(f)->pMethods->xClose(Inner(f)); };
        methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return Inner(f)->pMethods->xRead(Inner(f), b, n, o);
        };
        methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            return Boundary([&] { return Inner(f)->pMethods->xWrite(Inner(f), b, n, o); });
        };
        methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return Boundary([&] { return Inner(f)->pMethods->xTruncate(Inner(f), size); });
        };
        methods.xSync = [](sqlite3_file* f, int flags) {
            return Boundary([&] { return Inner(f)->pMethods->xSync(Inner(f), flags); });
        };
        methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) {
            return Inner(f)->pMethods->xFileSize(Inner(f), s);
        };
        methods.xLock = [](sqlite3_file* f, int l) { return Inner(f)->pMethods->xLock(Inner(f), l); };
        methods.xUnlock = [](sqlite3_file* f, int l) { return Inner(f)->pMethods->xUnlock(Inner(f), l); };
        methods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return Inner(f)->pMethods->xCheckReservedLock(Inner(f), r);
        };
        methods.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return Inner(f)->pMethods->xFileControl(Inner(f), op, a);
        };
        methods.xSectorSize = [](sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); };
        methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f));
        };
        methods.xShmMap = [](sqlite3_file* f, int pg, int sz, int e, void volatile** p) {
            return Inner(f)->pMethods->xShmMap(Inner(f), pg, sz, e, p);
        };
        methods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
            return Inner(f)->pMethods->xShmLock(Inner(f), o, n, fl);
        };
        methods.xShmBarrier = [](sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); };
        methods.xShmUnmap = [](sqlite3_file* f, int d) { return Inner(f)->pMethods->xShmUnmap(Inner(f), d); };
        methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return Inner(f)->pMethods->xFetch(Inner(f), o, n, p);
        };
        methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return Inner(f)->pMethods->xUnfetch(Inner(f), o, p);
        };
        sqlite3_vfs_register(&shim, 1);
    }
    static void Uninstall() {
        if (!real) return;
        sqlite3_vfs_unregister(&shim);
        sqlite3_vfs_register(real, 1);
        real = nullptr;
    }
};

// Every record of a save file as "key type value", in key order: two starts agree on the save
// data exactly when these agree.
std::vector<std::string> Records(const std::filesystem::path& path) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key || ' ' || type || ' ' || quote(value) FROM records ORDER BY key", -1,
                               &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

std::string Diff(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
    std::string out;
    for (const auto& r : expected)
        if (std::find(actual.begin(), actual.end(), r) == actual.end()) out += "\n  - " + r;
    for (const auto& r : actual)
        if (std::find(expected.begin(), expected.end(), r) == expected.end()) out += "\n  + " + r;
    return out;
}

ShopParam Product(int id, Category category, int price, std::string payload, CurrencyType currency) {
    ShopParam p;
    p.productId = id;
    p.categoryId = category;
    p.name = "Item" + std::to_string(id);
    p.price = price;
    p.prefabFileName = std::move(payload);
    p.currencyType = currency;
    return p;
}

class PlayerActionCrashTest : public SaveTest::SaveStoreFixture {
protected:
    std::filesystem::path seedPath = dir / "seed.db";
    std::filesystem::path runDir = dir / "run";

    void SetUp() override {
        SaveStoreFixture::SetUp();
        shop = engine::GameObject::Create("ShopData")->AddComponent<Aquarium::Data::ShopData>();
        shop->SetData({
            Product(8, Category::Jellyfish, 300, "Jellyfish2", CurrencyType::Diamond),
            Product(2, Category::BGM, 250, "Calm_Reef", CurrencyType::Diamond),
            Product(10, Category::Background, 400, "2", CurrencyType::Diamond),
            Product(13, Category::Diamond, 50, "200", CurrencyType::Heart),
            Product(14, Category::Diamond, 120, "", CurrencyType::Diamond),
        });
        model.emplace(*shop, *store);
        bonus = engine::GameObject::Create("DailyBonus")->AddComponent<Aquarium::Domain::DailyBonus>();
        rt.ProjectContainer().BindInstance<Aquarium::Domain::DailyBonus>(bonus);
        WriteBoundaries::Install();
    }
    void TearDown() override { WriteBoundaries::Uninstall(); }

    // The save data the action starts from: a started game with money and hearts to spare, one
    // jellyfish of the second species, and a new day whose bonus is due.
    void MakeSeed() {
        std::filesystem::remove(seedPath);
        engine::SaveFile seed(seedPath);
        engine::Preferences seedPrefs(dir / "seed-prefs.db");
        store->SetStores(seed, seedPrefs);
        store->Initialize();
        seed.SetInt("Money", 1000);
        seed.SetInt("SatietyPoint", 60);
        seed.SetInt("NumberOfJellyFish8", 1);
        seed.SetInt("DisplayNumberOfJellyFish8", 1);
        seed.SetInt("DailyBonusResettedDateTime", 20240430);
        seed.SetInt("WatchPointAddedVideoTimes", 2);
        store->SetStores(save, prefs);
    }  // closing checkpoints the WAL away: the seed is one file

    // Runs `act` on a copy of the seed in `folder`, the store pointed at it; the armed shim counts
    // (or kills at) the writes the action makes, not those of opening the file.
    void ActOnCopy(const std::filesystem::path& folder, const std::function<void()>& act) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(seedPath, folder / "save.db");
        engine::SaveFile file(folder / "save.db");
        engine::Preferences filePrefs(folder / "prefs.db");
        store->SetStores(file, filePrefs);
        (void)file.Keys();  // opened (and validated) before the count starts
        WriteBoundaries::count = 0;
        WriteBoundaries::armed = true;
        act();
        WriteBoundaries::armed = false;
        store->SetStores(save, prefs);
    }

    struct Outcome {
        int boundaries = 0;
        int kills = 0;
    };

    // Kills the action at each of its write boundaries, before and after, and checks each restart.
    Outcome KillAtEveryBoundary(const std::function<void()>& act) {
        MakeSeed();
        const std::vector<std::string> before = Records(seedPath);
        ActOnCopy(dir / "dry", act);
        Outcome outcome;
        outcome.boundaries = WriteBoundaries::count;
        const std::vector<std::string> after = Records(dir / "dry" / "save.db");
        EXPECT_NE(before, after) << "the action wrote nothing";
        for (int at = 0; at <= outcome.boundaries; ++at) {
            for (const bool afterCall : {false, true}) {
                if (at == outcome.boundaries && afterCall) continue;  // one run past the end: no kill
                SCOPED_TRACE("killed " + std::string(afterCall ? "after" : "before") + " write boundary " +
                             std::to_string(at) + " of " + std::to_string(outcome.boundaries));
                WriteBoundaries::killAt = at;
                WriteBoundaries::killAfter = afterCall;
                const auto run = TestSupport::WriteUntilKilled(
                    [&](std::int64_t value) {
                        if (value == 1) {
                            ActOnCopy(runDir, act);
                        } else {
                            for (;;) pause();  // acknowledged; wait for the kill
                        }
                    },
                    1, {1, std::chrono::microseconds(0)});
                WriteBoundaries::killAt = -1;
                EXPECT_TRUE(run.Killed) << run.Failure;
                ++outcome.kills;
                // The next start: the file opens and passes the game's own checks, and holds the
                // save data of before or of after the action, whole.
                std::vector<std::string> found;
                EXPECT_NO_THROW({
                    engine::SaveFile restarted(runDir / "save.db");
                    SaveDataManager::CheckSaveFile(restarted);
                });
                EXPECT_EQ(SaveTest::IntegrityCheck(runDir / "save.db"), "ok");
                found = Records(runDir / "save.db");
                if (run.Acknowledged > 0) {
                    EXPECT_EQ(found, after) << "an acknowledged action was lost:" << Diff(after, found);
                } else {
                    EXPECT_TRUE(found == before || found == after)
                        << "half an action survived; against before:" << Diff(before, found)
                        << "\nagainst after:" << Diff(after, found);
                }
            }
        }
        std::printf("[ figures  ] %d write boundaries, %d kills\n", outcome.boundaries, outcome.kills);
        return outcome;
    }

    // A store row for `id`, as the store screen makes one.
    Aquarium::Presentation::ProductContentPresenter* Row(int id) {
        engine::GameObject* row = engine::GameObject::Create("Row" + std::to_string(id));
        row->AddComponent<Aquarium::Presentation::ProductContentView>();
        auto* presenter = row->AddComponent<Aquarium::Presentation::ProductContentPresenter>();
        presenter->Initialize(id, &*model, store, nullptr, nullptr, nullptr);
        return presenter;
    }

    Aquarium::Data::ShopData* shop = nullptr;
    std::optional<Aquarium::Data::ShopModel> model;
    Aquarium::Domain::DailyBonus* bonus = nullptr;
};

}  // namespace

TEST_F(PlayerActionCrashTest, EachPurchaseSurvivesAKillAtAnyWriteWholeOrNotAtAll) {
    struct Case {
        const char* what;
        int id;
    };
    for (const Case& c : {Case{"a jellyfish", 8}, Case{"a track", 2}, Case{"a background", 10},
                          Case{"a heart-priced diamond pack", 13}, Case{"a diamond-priced pack", 14}}) {
        SCOPED_TRACE(c.what);
        auto* row = Row(c.id);
        const Outcome outcome = KillAtEveryBoundary([row] { row->OnPurchaseButton(); });
        EXPECT_GT(outcome.boundaries, 0);
    }
}

TEST_F(PlayerActionCrashTest, CollectingTheDailyBonusSurvivesAKillAtAnyWriteWholeOrNotAtAll) {
    engine::GameObject* dialog = engine::GameObject::Create("WelcomeBackDialog");
    auto* view = dialog->AddComponent<Aquarium::Presentation::WelcomeBackView>();
    view->collectButton = engine::GameObject::Create("CollectButton")->AddComponent<engine::Button>();
    auto* presenter = dialog->AddComponent<Aquarium::Presentation::WelcomeBackPresenter>();
    presenter->Initialize(25);
    engine::Button* collect = view->collectButton.Get();
    const Outcome outcome = KillAtEveryBoundary([&] {
        dialog->SetActive(true);
        collect->Click();
    });
    EXPECT_GT(outcome.boundaries, 0);
}

TEST_F(PlayerActionCrashTest, AVideoRewardSurvivesAKillAtAnyWriteWholeOrNotAtAll) {
    auto* footer =
        engine::GameObject::Create("FooterMenu")->AddComponent<Aquarium::Presentation::FooterMenuPresenter>();
    const Outcome outcome = KillAtEveryBoundary([footer] { footer->OnAdRewarded(); });
    EXPECT_GT(outcome.boundaries, 0);
}

// The box's dialog pays through this operation once its video was watched; the video itself runs
// on the advert network's worker thread, which a forked writer would not have, so the operation is
// driven directly here (scripts/crash-at-every-write.sh kills the real game through the dialog).
TEST_F(PlayerActionCrashTest, ATreasureBoxRewardSurvivesAKillAtAnyWriteWholeOrNotAtAll) {
    const Outcome outcome = KillAtEveryBoundary([this] {
        EXPECT_EQ(Aquarium::Domain::PayTreasureBox(*store, Aquarium::GameConstants::TreasureBoxMoney),
                  Aquarium::Domain::ActionOutcome::Done);
    });
    EXPECT_GT(outcome.boundaries, 0);
}
