// The player's actions heard in the mixed output: the music muted, the effects group at its default,
// the mix rendered right after each action and compared with every effect's own samples.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "game/content/SoundContent.h"
#include "game/domain/TreasureBoxSpawner.h"
#include "game/framework/SoundManager.h"
#include "game/presentation/DialogPresenter.h"
#include "game/presentation/FooterMenuPresenter.h"
#include "tests/game/content/GameScreenTestHelpers.h"

using Aquarium::SaveDataManager;
using GameSceneTesting::GameScreenHarness;
using GameSceneTesting::Under;

namespace {

struct ActionSoundTest : testing::Test, GameScreenHarness {
    static constexpr int Rate = engine::AudioMixer::DefaultSampleRate;

    SaveDataManager& Save() { return *SaveDataManager::Instance(); }

    void Start(const std::function<void(SaveDataManager&)>& prepare = {}) {
        StartGame(prepare);
        ASSERT_EQ(audio.Mixer().SampleRate(), Rate);
        ASSERT_TRUE(audio.Mixer().SetFloat("BGMVolume", engine::AudioMixer::SilentDecibels));
        auto* sound = Aquarium::Framework::SoundManager::Instance();
        ASSERT_NE(sound, nullptr);
        for (const auto& clip : sound->SEList) effects[clip->Name()] = clip;
        ASSERT_EQ(effects.size(), Aquarium::Content::SoundEffectNames.size());
    }

    // How the mix matches an effect: the correlation of the first 0.8 s of output with its
    // samples (1 when the output is that effect alone, at any level), and the effect's level in it.
    struct Match {
        double likeness = 0;
        double level = 0;
    };

    // What the mix carries after `act`, effect by effect.
    std::map<std::string, Match> HeardAfter(const std::function<void()>& act) {
        std::vector<float> block(2 * size_t(Rate));
        for (int s = 0; s < 3; ++s) audio.Mixer().Render(block.data(), Rate);  // what came before dies away
        act();
        return Heard();
    }

    std::map<std::string, Match> Heard() {
        const int frames = Rate * 8 / 10;
        std::vector<float> mix(2 * size_t(frames));
        audio.Mixer().Render(mix.data(), frames);
        std::map<std::string, Match> match;
        for (const auto& [name, clip] : effects) {
            double dot = 0, mm = 0, ee = 0;
            for (size_t f = 0; f < size_t(frames); ++f)
                for (int c = 0; c < 2; ++c) {
                    const double m = mix[2 * f + size_t(c)];
                    const double e = f < clip->Frames() ? clip->Sample(f, c % clip->Channels()) : 0.0;
                    dot += m * e, mm += m * m, ee += e * e;
                }
            match[name] = {mm > 0 && ee > 0 ? dot / std::sqrt(mm * ee) : 0.0, ee > 0 ? dot / ee : 0.0};
        }
        return match;
    }

    // The one effect the action sounds, once, and no other.
    static void ExpectOnly(const std::map<std::string, Match>& match, const std::string& expected) {
        // One effect plays at the effects group's default of -20 dB and the output's fixed lift.
        const double once = engine::AudioMixer::DecibelsToGain(-20.0f + engine::AudioSystem::MasterGainDecibels);
        for (const auto& [name, m] : match) {
            if (name == expected) {
                EXPECT_GT(m.likeness, 0.98) << name << " is heard, alone";
                EXPECT_NEAR(m.level, once, 0.05 * once) << name << " is heard once";
            } else {
                EXPECT_LT(m.likeness, 0.6) << name << " is not heard";
            }
        }
    }
    static void ExpectSilence(const std::map<std::string, Match>& match) {
        for (const auto& [name, m] : match) EXPECT_LT(m.likeness, 0.6) << name << " is not heard";
    }

    std::map<std::string, std::shared_ptr<const engine::AudioClip>> effects;
};

TEST_F(ActionSoundTest, ButtonsClickSheetsOpenPurchasesChimeEachWithOneSound) {
    Start([](SaveDataManager& s) {
        s.SaveMoney(1000);
        s.SaveSatietyPoint(2000);
    });
    // Nothing rendered yet: the mix starts with whatever the start sounded. No dialog is due, so
    // none of the hidden sheets and dialogs built at the start may have chimed.
    ExpectSilence(Heard());
    ExpectOnly(HeardAfter([&] { TapOn("MenuButton"); }), "SE_Button");
    ExpectOnly(HeardAfter([&] { TapOn("ShopButton"); }), "SE_Open");
    Frame();
    // Moonlit Reef for 200 diamonds; then a pack of 50 diamonds bought with hearts, which pays out
    // diamonds and is still a purchase, not a reward.
    ExpectOnly(HeardAfter([&] { PressIn(2, "PurchaseButton"); }), "SE_Buy");
    ASSERT_EQ(Save().GetMoney(), 800);
    ExpectOnly(HeardAfter([&] { PressIn(13, "PurchaseButton"); }), "SE_Buy");
    ASSERT_EQ(Save().GetMoney(), 850);
    // Too dear: the press changes nothing, yet is not silent.
    ExpectOnly(HeardAfter([&] { PressIn(14, "PurchaseButton"); }), "SE_Button");
    ASSERT_EQ(Save().GetMoney(), 850);
    ExpectOnly(HeardAfter([&] { TapOn(Under(Named("StoreScreen"), "BackButton")); }), "SE_Button");
    RunFor(1.0);  // the store's closing fade; the menu stays open
    ExpectOnly(HeardAfter([&] { TapOn("SettingButton"); }), "SE_Open");
    ExpectOnly(HeardAfter([&] { TapOn("CloseButton"); }), "SE_Button");
    // A dialog is a copy made while the game runs: it chimes once, when shown.
    auto* host = Named("DialogPresenter")->GetComponent<Aquarium::Presentation::DialogPresenter>();
    ASSERT_NE(host, nullptr);
    ExpectOnly(HeardAfter([&] { host->ShowDialog("x", Aquarium::Presentation::DialogPresenter::DialogType::OK); }),
               "SE_Open");
    Frame();
    ExpectOnly(HeardAfter([&] { TapOn("OKButton"); }), "SE_Button");
}

TEST_F(ActionSoundTest, DiamondsThatArriveSoundTheRewardAndAButtonPressedFromCodeIsHeardToo) {
    Start();
    auto* footer = Named("GameScreen")->GetComponent<Aquarium::Presentation::FooterMenuPresenter>();
    ASSERT_NE(footer, nullptr);
    const int before = Save().GetMoney();
    ExpectOnly(HeardAfter([&] { footer->OnAdRewarded(); }), "SE_Treasure");  // the video bonus
    ASSERT_GT(Save().GetMoney(), before);
    ExpectOnly(HeardAfter([&] { Named("MenuButton")->GetComponent<engine::Button>()->Click(); }), "SE_Button");
    // Money spent is no reward.
    ExpectSilence(HeardAfter([&] { Save().SaveMoney(Save().GetMoney() - 10); }));
}

TEST_F(ActionSoundTest, RewardDialogsOpenWithTheirChimeAndTheDailyBonusArrivesWithTheRewardAlone) {
    dayAlreadyBegun = false;  // a new day: the daily bonus dialog opens at the start
    Start();
    engine::GameObject* bonus = Named("WelcomeBackDialog");
    ASSERT_NE(bonus, nullptr);
    ASSERT_TRUE(bonus->ActiveInHierarchy());
    // Nothing rendered yet: the mix starts with what the start sounded, the dialog's chime alone.
    ExpectOnly(Heard(), "SE_Open");

    const int before = Save().GetMoney();
    ExpectOnly(HeardAfter([&] { TapOn(Under(bonus, "CollectButton")); }), "SE_Treasure");
    EXPECT_GT(Save().GetMoney(), before) << "the bonus was paid";

    auto* spawner = rt.FindObjectOfType<Aquarium::Domain::TreasureBoxSpawner>();
    ASSERT_NE(spawner, nullptr);
    spawner->Spawn();
    Frame();
    engine::GameObject* box = spawner->CurrentBox();
    ASSERT_NE(box, nullptr);
    const glm::vec3 at = ScreenPoint(box->GetTransform().Position());
    ExpectOnly(HeardAfter([&] { Tap(at.x, at.y); }), "SE_Open");  // the box's dialog, not its shimmer again
    ASSERT_TRUE(Named("TreasureBoxDialog")->ActiveSelf());
}

}  // namespace
