// Ten grown jellyfish of one species over a five-minute seeded run, rendered headless at a phone's
// and a laptop's window shape: at 30 s, 60 s, 120 s and 300 s the ten stay distinguishable and
// spread over the water. Each jellyfish is drawn alone against the empty tank to find the pixels
// it covers; the ten together must cover most of what the ten cover one by one, each must keep
// most of its own pixels to itself, and together they must span well over half the window's
// width. Only the checked frames are drawn; the rest are stepped. With ONDELLE_SHOT_DIR set, the
// whole tank at each checked moment is written there as a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "game/save/Category.h"
#include "tests/game/content/GameSceneHarness.h"

using GameSceneTesting::GameSceneHarness;

namespace {

struct ShoalCase {
    int species;  // the stored species index: 1 moon, 2 spotted, 3 crystal jelly
    int product;  // its catalogue product
    int width, height;
};

std::string CaseName(const testing::TestParamInfo<ShoalCase>& info) {
    static const char* const names[] = {"", "Moon", "Spotted", "Crystal"};
    return std::string(names[info.param.species]) + "At" + std::to_string(info.param.width) + "x" +
           std::to_string(info.param.height);
}

// What a jellyfish drawn alone covers: the pixels that differ from the empty tank.
// One byte a pixel: bit-packed access took a tenth of the test's time.
using Mask = std::vector<uint8_t>;

struct ShoalRenderTest : testing::TestWithParam<ShoalCase>, GameSceneHarness {
    static constexpr float Step = 0.05f;
    // A channel-sum change this large is a jellyfish's pixel, not noise in the water.
    static constexpr int Threshold = 24;

    void SetUp() override {
        const ShoalCase& c = GetParam();
        // One surface per window size; the last test's objects are gone before it is replaced.
        if (!platform || platformSize != glm::ivec2(c.width, c.height)) {
            platform.reset();
            platform = std::make_unique<engine::Platform>();
            engine::PlatformOptions o;
            o.headless = true;
            o.width = c.width;
            o.height = c.height;
            platformSize = {c.width, c.height};
            initError = platform->Init(o).value_or("");
        }
        ASSERT_EQ(initError, "");
        engine::Screen::SetSize(c.width, c.height);
    }
    static void TearDownTestSuite() { platform.reset(); }
    void TearDown() override { EXPECT_FALSE(log.HasContaining("OpenGL error")); }

    void StepFor(double seconds) {
        const int frames = static_cast<int>(seconds / Step + 0.5);
        for (int i = 0; i < frames; ++i) {
            rt.Step(Step);
            clock->Advance(Step);
        }
    }

    // Ten 60-day-old jellyfish of the case's species, all shown.
    void StartTank() {
        const ShoalCase c = GetParam();
        StartGame([c](Aquarium::SaveDataManager& save) {
            while (save.GetJellyfishNum(c.product) < 10)
                save.SavePurchaseProduct(c.product, Aquarium::Category::Jellyfish);
            save.SaveCurrentJellyfishDisplayNum(c.product, 10);
            save.SaveCurrentCreatureType(c.species);
            for (int id = 1; id <= 10; ++id)
                save.SaveJellyfishAge(id, engine::Clock::Current().Now().AddSeconds(-86400.0 * 60));
        });
    }

    engine::CapturedImage Draw() {
        platform->Renderer().RenderFrame();
        engine::CapturedImage image = engine::ScreenCapture::ReadFramebuffer();
        platform->Present();
        return image;
    }

    static void Show(const std::vector<std::vector<engine::MeshRenderer*>>& parts, int only) {
        for (size_t i = 0; i < parts.size(); ++i)
            for (engine::MeshRenderer* r : parts[i]) r->SetEnabled(only < 0 || static_cast<int>(i) == only);
    }

    static Mask Difference(const engine::CapturedImage& a, const engine::CapturedImage& empty) {
        Mask m(static_cast<size_t>(a.width) * a.height);
        for (size_t p = 0; p < m.size(); ++p) {
            int sum = 0;
            for (int ch = 0; ch < 3; ++ch) sum += std::abs(int(a.rgba[p * 4 + ch]) - int(empty.rgba[p * 4 + ch]));
            m[p] = sum >= Threshold;
        }
        return m;
    }

    // Draws the tank whole, empty and with each jellyfish alone, and checks how they lie.
    void ExpectAShoal(const std::string& moment) {
        std::vector<engine::GameObject*> shown = ShownJellyfish();
        ASSERT_EQ(shown.size(), 10u);
        std::vector<std::vector<engine::MeshRenderer*>> parts;
        for (engine::GameObject* j : shown) parts.push_back(j->GetComponentsInChildren<engine::MeshRenderer>());

        Show(parts, -1);
        const engine::CapturedImage whole = Draw();
        if (const char* folder = std::getenv("ONDELLE_SHOT_DIR")) {
            const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
            std::string file = "shoal-" + name.substr(name.find('/') + 1) + "-" + moment + ".png";
            engine::ScreenCapture::WritePng((std::filesystem::path(folder) / file).string(), whole);
        }
        for (auto& p : parts)
            for (engine::MeshRenderer* r : p) r->SetEnabled(false);
        const engine::CapturedImage empty = Draw();
        const Mask all = Difference(whole, empty);

        std::vector<Mask> alone;
        std::vector<int> covering(all.size(), 0);
        for (size_t i = 0; i < shown.size(); ++i) {
            Show(parts, static_cast<int>(i));
            alone.push_back(Difference(Draw(), empty));
            for (size_t p = 0; p < all.size(); ++p) covering[p] += alone.back()[p];
        }
        Show(parts, -1);

        const int w = whole.width;
        size_t together = 0, oneByOne = 0;
        int left = w, right = -1;
        for (size_t p = 0; p < all.size(); ++p) {
            if (!all[p]) continue;
            ++together;
            left = std::min(left, static_cast<int>(p % w));
            right = std::max(right, static_cast<int>(p % w));
        }
        std::ostringstream own;
        double leastOwn = 1.0;
        for (size_t i = 0; i < alone.size(); ++i) {
            size_t mine = 0, only = 0;
            for (size_t p = 0; p < all.size(); ++p) {
                if (!alone[i][p]) continue;
                ++mine;
                only += covering[p] == 1;
            }
            oneByOne += mine;
            const double share = mine ? static_cast<double>(only) / mine : 0.0;
            leastOwn = std::min(leastOwn, share);
            own << " " << static_cast<int>(100 * share) << "%";
        }
        ASSERT_GT(oneByOne, 0u);
        const double coverage = static_cast<double>(together) / oneByOne;
        const double span = static_cast<double>(right - left + 1) / w;
        const std::string at = "at " + moment + ": ten together cover " + std::to_string(together) +
                               " px, one by one " + std::to_string(oneByOne) + " px; span " +
                               std::to_string(static_cast<int>(100 * span)) + "% of the width; own shares" + own.str();
        std::printf("%s %s\n", testing::UnitTest::GetInstance()->current_test_info()->name(), at.c_str());
        EXPECT_GT(coverage, 0.75) << "the jellyfish overlap " << at;
        EXPECT_GT(leastOwn, 0.4) << "a jellyfish is mostly hidden by others " << at;
        EXPECT_GT(span, 0.6) << "the jellyfish gather in a narrow part of the window " << at;
    }

    static inline std::unique_ptr<engine::Platform> platform;
    static inline glm::ivec2 platformSize{0};
    static inline std::string initError;
};

}  // namespace

TEST_P(ShoalRenderTest, TenGrownJellyfishStayApartAndSpreadOverFiveMinutes) {
    StartTank();
    double elapsed = 0.0;
    for (double moment : {30.0, 60.0, 120.0, 300.0}) {
        StepFor(moment - elapsed);
        elapsed = moment;
        ExpectAShoal(std::to_string(static_cast<int>(moment)) + "s");
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Shoal, ShoalRenderTest,
                         testing::Values(ShoalCase{1, 1, 540, 960}, ShoalCase{2, 8, 540, 960},
                                         ShoalCase{3, 9, 540, 960}, ShoalCase{1, 1, 1280, 720},
                                         ShoalCase{2, 8, 1280, 720}, ShoalCase{3, 9, 1280, 720}),
                         CaseName);
