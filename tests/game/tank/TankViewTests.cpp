// How the tank is seen, lit and answered: the framing at phone and desktop window shapes, the
// farthest zoom, the newborn's size on screen, the soft pools of light, and the feedback of a tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/BackgroundMood.h"
#include "game/content/TankContent.h"
#include "game/content/TankView.h"
#include "game/content/TapFeedback.h"
#include "game/content/TreasureBoxTemplate.h"
#include "game/content/WaterTextures.h"
#include "game/domain/BackgroundChanger.h"
#include "game/domain/BackgroundController.h"
#include "game/domain/CameraOrbit.h"
#include "game/domain/TreasureBoxSpawner.h"
#include "game/framework/SoundManager.h"
#include "tests/game/content/GameSceneHarness.h"

using GameSceneTesting::GameSceneHarness;

namespace {

constexpr int GrownDays = 30;

struct WindowSize {
    int width, height;
};
// The spread test simulates a whole minute for each entry here, one tall and one wide. The framing
// test, which needs just a frame per shape, walks AllShapes instead, with a square and a very wide
// window added.
const WindowSize Windows[] = {{540, 960}, {1280, 720}};
const WindowSize AllShapes[] = {{540, 960}, {720, 1280}, {1280, 720}, {1920, 1080}, {1000, 1000}, {2400, 1000}};

struct TankViewTest : testing::Test, GameSceneHarness {
    // The depth test comes first in meaning: a point behind the camera can still project to
    // coordinates inside the window, and only z > 0 rules it out. The window's edges count as
    // inside, and a NaN coordinate fails every comparison, so it is reported as out of view.
    [[nodiscard]] static bool InView(const glm::vec3& s) {
        return s.z > 0.0f && s.x >= 0.0f && s.x <= static_cast<float>(engine::Screen::Width()) && s.y >= 0.0f &&
               s.y <= static_cast<float>(engine::Screen::Height());
    }
    // Setting the size alone moves nothing. The frame that follows gives the camera the chance to
    // refit to the new shape, so run it before asking for any screen point.
    void Resize(const WindowSize& w) {
        engine::Screen::SetSize(w.width, w.height);
        Frame();
    }
    // Screen-space bounds of every drawn vertex of one object and its children, in pixels.
    [[nodiscard]] glm::vec4 ScreenBounds(engine::GameObject* go) const {
        // The bounds start inverted, so the first vertex sets all four. If nothing is drawn they
        // stay inverted and the height b.w - b.y is hugely negative, which makes a size check such
        // as the newborn's fail instead of passing on an empty result.
        glm::vec4 b{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        std::vector<engine::GameObject*> todo{go};
        while (!todo.empty()) {
            engine::GameObject* g = todo.back();
            todo.pop_back();
            // Children are queued before this object's own renderer is checked. A parent without a
            // mesh, as a pure grouping node would be, must not cut off the drawn parts below it.
            for (engine::Transform* t : g->GetTransform().Children()) todo.push_back(&t->GetGameObject());
            auto* r = g->GetComponent<engine::MeshRenderer>();
            if (!r || !r->GetMesh() || !g->ActiveInHierarchy()) continue;
            const glm::mat4 m = g->GetTransform().LocalToWorldMatrix();
            // Each vertex is projected, not the corners of the mesh's bounding box. For a tilted
            // body the projected box would be larger than what is seen and would flatter the size
            // and coverage tests.
            for (const glm::vec3& p : r->GetMesh()->Positions()) {
                const glm::vec3 s = ScreenPoint(glm::vec3(m * glm::vec4(p, 1.0f)));
                // x and y hold the smallest values, z and w the largest, so callers read the width
                // as b.z - b.x and the height as b.w - b.y.
                b = {std::min(b.x, s.x), std::min(b.y, s.y), std::max(b.z, s.x), std::max(b.w, s.y)};
            }
        }
        return b;
    }
    engine::Camera* Camera() { return engine::Camera::Main(); }
    // Searches depth first and returns the first match, looking through one child's whole subtree
    // before going on to its next sibling. The object passed in is not itself compared, and
    // nullptr means that no descendant has the name.
    [[nodiscard]] static engine::GameObject* Below(engine::GameObject* go, const std::string& name) {
        for (engine::Transform* t : go->GetTransform().Children()) {
            if (t->GetGameObject().Name() == name) return &t->GetGameObject();
            if (engine::GameObject* found = Below(&t->GetGameObject(), name)) return found;
        }
        return nullptr;
    }
};

TEST_F(TankViewTest, TheSwimmingBallAndTheTreasureSpotStayInViewAtEveryWindowShape) {
    StartGame(Owning(10, GrownDays));
    for (const WindowSize& w : AllShapes) {
        Resize(w);
        std::printf("%dx%d: camera at (%.1f, %.1f, %.1f), field of view %.0f degrees\n", w.width, w.height,
                    Camera()->GetTransform().Position().x, Camera()->GetTransform().Position().y,
                    Camera()->GetTransform().Position().z, Camera()->FieldOfView());
        // Wander targets lie within 4 units of the centre and start markers within 5: a ball of 5
        // units (and the start markers) stays in the picture.
        for (int i = 0; i < 27; ++i) {
            // The base-3 digits of i, each less one, give the 27 combinations of -1, 0 and 1. For
            // i = 5 that is 5 % 3 - 1 = 1, 1 % 3 - 1 = 0 and 0 - 1 = -1, so the direction is (1,
            // 0, -1).
            const glm::vec3 d{i % 3 - 1, (i / 3) % 3 - 1, i / 9 - 1};
            // At i = 13 all three digits are 1 and the direction is zero. It has no length to
            // normalize by and would turn into NaN, so it is left out.
            if (d == glm::vec3(0.0f)) continue;
            // Normalizing first puts the diagonal directions on the ball of radius 5 as well.
            // Unnormalized corners would lie about 8.7 units out and ask more of the framing than
            // the swimmers need.
            EXPECT_TRUE(InView(ScreenPoint(glm::normalize(d) * 5.0f))) << w.width << "x" << w.height << " way " << i;
        }
        for (engine::Transform* marker : Named("InitialPositions")->GetTransform().Children())
            EXPECT_TRUE(InView(ScreenPoint(marker->Position())))
                << w.width << "x" << w.height << " " << marker->GetGameObject().Name();
        // The whole chest at the treasure spot, not only its centre, and below the header.
        for (const glm::vec3& edge : {glm::vec3(-1.4f, 0, 0), glm::vec3(1.4f, 0, 0), glm::vec3(0, 0.9f, 0)})
            EXPECT_TRUE(InView(ScreenPoint(glm::vec3(-15.8f, 17.82f, 16.32f) + edge))) << w.width << "x" << w.height;
        engine::GameObject* header = Named("HeaderMenu");
        ASSERT_NE(header, nullptr);
        // 18.72 is the chest's centre height of 17.82 plus the 0.9 tested above. Screen y grows
        // upwards here, so the chest's top has to come out below the lower edge of the header's
        // rectangle.
        EXPECT_LT(ScreenPoint({-15.8f, 18.72f, 16.32f}).y, engine::RectTransform::Of(*header).ScreenRect().y)
            << w.width << "x" << w.height << ": the header would hide the chest";
        // Framed tightly: the return cube's front face spans a good part of the screen side that
        // limits it (on a wide window less: the treasure spot high at the back must show below the
        // header).
        const glm::vec3 left = ScreenPoint({-5, 0, -5}), right = ScreenPoint({5, 0, -5});
        const glm::vec3 low = ScreenPoint({0, -5, -5}), high = ScreenPoint({0, 5, -5});
        // Takes the larger of the two shares, because the side of the window that limits the
        // framing is the one the cube fills most. On a 540 pixel wide phone a share of 0.55 means
        // the cube's front face spans about 297 pixels.
        const float span =
            std::max((right.x - left.x) / static_cast<float>(w.width), (high.y - low.y) / static_cast<float>(w.height));
        // A square window is not narrower than it is high, so 1000x1000 is held to the looser 0.3
        // along with the wide shapes.
        EXPECT_GT(span, w.width < w.height ? 0.55f : 0.3f) << w.width << "x" << w.height;
    }
}

TEST_F(TankViewTest, SandAndBackdropReachPastTheEdgesOfEveryWindowShapeAndAResize) {
    StartGame();
    auto* changer = rt.FindObjectOfType<Aquarium::Domain::BackgroundChanger>();
    ASSERT_NE(changer, nullptr);
    // World box of one background's mesh (sand or skyline), from its mesh bounds.
    auto worldBox = [](engine::GameObject* go, glm::vec3& lo, glm::vec3& hi) {
        const auto& b = go->GetComponent<engine::MeshRenderer>()->GetMesh()->GetBounds();
        const glm::mat4 m = go->GetTransform().LocalToWorldMatrix();
        lo = glm::vec3(std::numeric_limits<float>::max());
        hi = glm::vec3(std::numeric_limits<float>::lowest());
        // The three low bits of i choose the sign on each axis: i = 5 gives (1, -1, 1). All eight
        // corners have to be transformed, since under a rotation any of them may become the
        // outermost one in world space.
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 c = b.center + b.extents * glm::vec3((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1);
            const glm::vec3 w = glm::vec3(m * glm::vec4(c, 1.0f));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
    };
    // 540x960 comes back after the two wide windows. This catches a view that fits a window
    // correctly the first time but does not return to it after a resize.
    const WindowSize shapes[] = {{540, 960}, {1920, 1080}, {1280, 720}, {540, 960}, {720, 1280}};
    for (int background = 1; background <= 4; ++background) {
        changer->ChangeBackground(background);
        Frame();
        engine::GameObject* root = Named("Background" + std::to_string(background));
        engine::GameObject* sand = Below(root, "Sand");
        engine::GameObject* skyline = Below(root, "Skyline");
        ASSERT_TRUE(sand && skyline);
        glm::vec3 sandLo, sandHi, skyLo, skyHi;
        worldBox(sand, sandLo, sandHi);
        worldBox(skyline, skyLo, skyHi);
        for (const WindowSize& w : shapes) {
            Resize(w);
            const float width = static_cast<float>(w.width), height = static_cast<float>(w.height);
            // The bottom corners look down onto the sand, inside its ends.
            for (float x : {0.0f, width}) {
                const engine::Ray ray = Camera()->ScreenPointToRay(glm::vec2(x, 0.0f));
                // The ray must point downwards before it is cut with the sand. A level ray would
                // divide by zero in the next step, and a rising one would meet the plane behind
                // the camera, where the hit says nothing about the picture.
                ASSERT_LT(ray.direction.y, 0.0f) << w.width << "x" << w.height;
                // Solves for the distance along the ray at which it reaches the height of the
                // sand's highest point. With an origin at y = 10, sand at -10 and a direction of
                // -0.5 in y, the distance is -20 / -0.5 = 40.
                const glm::vec3 hit = ray.GetPoint((sandHi.y - ray.origin.y) / ray.direction.y);
                EXPECT_TRUE(hit.x > sandLo.x && hit.x < sandHi.x && hit.z > sandLo.z && hit.z < sandHi.z)
                    << "background " << background << " at " << w.width << "x" << w.height << ": the sand ends at x "
                    << hit.x << ", z " << hit.z;
            }
            // Along the skyline's foot the picture's sides still meet the skyline.
            for (float x : {0.0f, width}) {
                const glm::vec3 foot = ScreenPoint({0.0f, skyLo.y + 1.0f, skyLo.z});
                // The skyline's foot may project below or above the window. Clamping its height
                // keeps the ray on a row that is really in the picture, so the test asks only
                // about what a player could see at the two sides.
                const engine::Ray ray = Camera()->ScreenPointToRay(glm::vec2(x, std::clamp(foot.y, 0.0f, height)));
                // The same cut as for the sand, but with the upright plane at the skyline's
                // nearest z. Only x is checked afterwards, because the question is whether the
                // skyline reaches the sides.
                const glm::vec3 hit = ray.GetPoint((skyLo.z - ray.origin.z) / ray.direction.z);
                EXPECT_TRUE(hit.x > skyLo.x && hit.x < skyHi.x)
                    << "background " << background << " at " << w.width << "x" << w.height << ": the skyline ends at x "
                    << hit.x;
            }
        }
        // Fog towards this background's water, thin where the jellyfish swim, thick at the skyline.
        const engine::FogSettings fog = engine::RenderSettings::Fog();
        EXPECT_TRUE(fog.enabled) << "background " << background;
        // The camera's distance from the origin, which is the tank's centre. Five units more is
        // the far side of the ball that the framing test keeps in view, so fog starting beyond
        // that leaves the swimmers untouched. The loop above ended at 720x1280, so these distances
        // belong to that framing.
        const float nearest = glm::length(Camera()->GetTransform().Position());
        EXPECT_GT(fog.start, nearest + 5.0f) << "the jellyfish stay clear";
        const float skylineDistance = skyLo.z - Camera()->GetTransform().Position().z;
        // The share of the way from the fog's start to its end at which the skyline stands. With a
        // start of 40, an end of 80 and a skyline 65 away it would be 25 / 40 = 0.625, which
        // passes.
        EXPECT_GT((skylineDistance - fog.start) / (fog.end - fog.start), 0.5f) << "the backdrop melts into the water";
        auto* mood = root->GetComponent<Aquarium::Content::BackgroundMood>();
        ASSERT_NE(mood, nullptr);
        EXPECT_EQ(fog.color, glm::vec3(mood->horizon)) << "background " << background;
    }
}

TEST_F(TankViewTest, TheCausticsLieOverTheWholeSandAndAboveItsCrests) {
    // A crest through a caustics layer, or a layer ending short of the sand, draws a broken line
    // across the floor when the view is turned to look along it.
    StartGame();
    struct Plane {
        glm::vec3 lo, hi;
    };
    std::vector<Plane> layers;
    // A layer is checked by adding its object's name to this list. Everything below works on
    // whatever the list put into layers.
    for (const char* name : {"Caustics"}) {
        engine::GameObject* go = Named(name);
        ASSERT_NE(go, nullptr) << name;
        const glm::mat4 m = go->GetTransform().LocalToWorldMatrix();
        Plane p{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
        for (const glm::vec3& v : go->GetComponent<engine::MeshRenderer>()->GetMesh()->Positions()) {
            const glm::vec3 w(m * glm::vec4(v, 1.0f));
            p.lo = glm::min(p.lo, w);
            p.hi = glm::max(p.hi, w);
        }
        layers.push_back(p);
    }
    // The backgrounds are not switched here. Positions are read straight from each sand mesh and
    // its transform, which needs no frame to be drawn.
    for (int background = 1; background <= 4; ++background) {
        engine::GameObject* sand = Below(Named("Background" + std::to_string(background)), "Sand");
        ASSERT_NE(sand, nullptr);
        const glm::mat4 m = sand->GetTransform().LocalToWorldMatrix();
        int ground = 0, outside = 0, through = 0;
        for (const glm::vec3& v : sand->GetComponent<engine::MeshRenderer>()->GetMesh()->Positions()) {
            const glm::vec3 w(m * glm::vec4(v, 1.0f));
            if (w.y < Aquarium::Content::SandLevel - 0.4f) continue;  // the margin round the sand, sunk below it
            ++ground;
            for (const Plane& p : layers) {
                if (w.x < p.lo.x || w.x > p.hi.x || w.z < p.lo.z || w.z > p.hi.z) ++outside;
                // Compares with the lowest point of the layer, so a layer that is not quite level
                // is judged by its worst spot. A crest that just touches that height counts as
                // coming through.
                if (w.y >= p.lo.y) ++through;
            }
        }
        // Guards the two zero checks that follow. If the margin filter threw out every vertex,
        // both counts would be zero and the test would pass without having looked at any sand.
        EXPECT_GT(ground, 1000) << "background " << background;
        EXPECT_EQ(outside, 0) << "background " << background << ": sand beyond a caustics layer's edge";
        EXPECT_EQ(through, 0) << "background " << background << ": sand crests through a caustics layer";
    }
}

TEST(SkylineTest, ItsColumnsEndOnlyWhereTheTextureAboveThemIsClear) {
    // The ridge's quad is cut column by column where its texture turns clear: a texel with any
    // alpha that a pixel above a cut could still filter in would be lost from the picture.
    struct Ridge {
        float jaggedness;
        unsigned seed;
    };
    // The texture and its cut heights come from two separate calls. Both must get the same
    // jaggedness and seed, or the cuts would be compared with a different ridge.
    for (const Ridge r : {Ridge{0.15f, 1}, Ridge{1.0f, 2}, Ridge{0.0f, 3}, Ridge{0.5f, 4}}) {
        const auto texture = Aquarium::Content::WaterTextures::Skyline(r.jaggedness, r.seed);
        const int w = texture->Width(), h = texture->Height(), columns = 64;
        const std::vector<uint8_t>& rgba = texture->Pixels();
        const std::vector<float> clear =
            Aquarium::Content::WaterTextures::SkylineClearAbove(r.jaggedness, r.seed, columns);
        ASSERT_EQ(clear.size(), static_cast<size_t>(columns));
        float sum = 0.0f;
        int lost = 0;
        for (int c = 0; c < columns; ++c) {
            const float v = clear[static_cast<size_t>(c)];
            sum += v;
            // The lowest row a bilinear tap at or above the cut reaches, and one texel either side.
            const int fromRow = std::max(0, static_cast<int>(std::floor(v * static_cast<float>(h) - 0.5f)));
            // Walks the texels of column c and one more on each side, kept inside the texture. In
            // a texture 256 wide, column 3 owns texels 12 to 15 and the loop covers 11 to 16. For
            // the rows, a cut at 0.5 in a texture 128 high starts at floor(64 - 0.5) = 63, the
            // lower of the two rows that a bilinear tap there blends.
            for (int x = std::max(0, c * w / columns - 1); x <= std::min(w - 1, (c + 1) * w / columns); ++x)
                for (int y = fromRow; y < h; ++y)
                    if (rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] != 0) ++lost;
        }
        EXPECT_EQ(lost, 0) << "ridge " << r.seed;
        // And the cut takes off a good part of the clear water (the sharp ridge reaches highest).
        EXPECT_LT(sum / columns, r.jaggedness >= 1.0f ? 0.85f : 0.8f) << "ridge " << r.seed;
    }
}

TEST_F(TankViewTest, EachBackgroundsSceneryDrawsInAFewMergedMeshesWithinItsTriangleBudget) {
    StartGame();
    for (int background = 1; background <= 4; ++background) {
        std::vector<engine::GameObject*> todo{Named("Background" + std::to_string(background))};
        ASSERT_NE(todo.back(), nullptr);
        // The caustics lie outside the background's own subtree, so they are added to the walk by
        // hand and count towards the budget of each of the four backgrounds.
        todo.push_back(Named("Caustics"));
        int draws = 0;
        size_t triangles = 0;
        while (!todo.empty()) {
            engine::GameObject* g = todo.back();
            todo.pop_back();
            for (engine::Transform* t : g->GetTransform().Children()) todo.push_back(&t->GetGameObject());
            // Counts a mesh whether or not its object is active. That lets all four backgrounds be
            // measured in one go, without showing them in turn.
            if (auto* r = g->GetComponent<engine::MeshRenderer>(); r && r->GetMesh()) {
                ++draws;
                // Three indices make a triangle, so the limit of 15000 allows 45000 indices over
                // all the meshes of one background.
                triangles += r->GetMesh()->IndexCount() / 3;
            }
        }
        std::printf("background %d: %d scenery draws, %zu triangles\n", background, draws, triangles);
        EXPECT_LE(draws, 16) << "background " << background << ": one mesh per material";
        EXPECT_LE(triangles, 15000u) << "background " << background;
    }
}

TEST_F(TankViewTest, AtTheFarthestZoomTheTankIsStillInViewAndInsideTheFarClip) {
    StartGame();
    engine::Input::NewFrame();
    engine::Input::InjectKeyDown(engine::Key::LeftShift);  // orbit input on
    Frame();
    engine::Input::InjectKeyUp(engine::Key::LeftShift);
    auto* orbit = Camera()->GetGameObject().GetComponent<Aquarium::Domain::CameraOrbit>();
    ASSERT_NE(orbit, nullptr);
    ASSERT_FALSE(orbit->CameraDisabled);
    // Scrolls one notch a frame until the limit is reached. The cap of 200 ends the loop if the
    // distance stops growing short of MaxDistance, and the assertion after it then reports the
    // failure instead of the test hanging.
    for (int i = 0; i < 200 && orbit->CameraDistance() < Aquarium::Domain::CameraOrbit::MaxDistance; ++i) {
        engine::Input::NewFrame();
        engine::Input::InjectScroll(-1.0f);
        Frame();
    }
    // Starts a fresh input frame, so that the last notch is not still pending while the camera
    // settles.
    engine::Input::NewFrame();
    // Exact equality is meant: the zoom has to stop on the limit itself, neither just short of it
    // nor past it.
    ASSERT_EQ(orbit->CameraDistance(), Aquarium::Domain::CameraOrbit::MaxDistance);
    RunFor(3.0);  // the camera settles at the far limit
    const glm::vec3 centre = ScreenPoint({0, 0, 0});
    EXPECT_TRUE(InView(centre));
    // The z of a screen point is its depth in front of the camera, so it can be compared directly
    // with the far clip distance.
    EXPECT_LT(centre.z, Camera()->FarClipPlane()) << "the tank is not clipped away";
    EXPECT_LT(ScreenPoint({0, 0, 31}).z, Camera()->FarClipPlane()) << "nor the backdrop behind it";
}

TEST_F(TankViewTest, ANewbornIsAtLeastSixtyPixelsTallOnAPhoneScreen) {
    StartGame();
    std::vector<engine::GameObject*> shown = ShownJellyfish();
    ASSERT_EQ(shown.size(), 1u);
    float smallest = std::numeric_limits<float>::max();
    // The height on screen changes as the animal swims and turns, so the smallest of twenty
    // samples a second apart is the one held to the limit. A single sample could happen to catch a
    // favourable moment.
    for (int sample = 0; sample < 20; ++sample) {
        const glm::vec4 b = ScreenBounds(shown[0]);
        smallest = std::min(smallest, b.w - b.y);
        RunFor(1.0);
    }
    std::printf("newborn height on 540x960: at least %.0f px over 20 s\n", smallest);
    EXPECT_GE(smallest, 60.0f);
}

TEST_F(TankViewTest, GrownBellsAreSmallEnoughForTenToHaveRoom) {
    StartGame(Owning(10, GrownDays));
    struct Case {
        WindowSize window;
        float least, most;  // median bell width in pixels
    };
    // A lower and an upper limit for each window: too small and there is nothing to look at, too
    // large and ten of them crowd the tank. The wide window is allowed a little more at the top.
    const Case cases[] = {{{540, 960}, 90.0f, 150.0f}, {{1280, 720}, 90.0f, 180.0f}};
    for (const Case& c : cases) {
        Resize(c.window);
        std::vector<float> widths;
        for (int sample = 0; sample < 10; ++sample) {
            for (engine::GameObject* j : ShownJellyfish())
                if (engine::GameObject* bell = Below(j, "Bell")) {
                    // Only the bell is measured. Bounds of the whole jellyfish would take in
                    // everything else hanging from it and make the width depend on its pose.
                    const glm::vec4 b = ScreenBounds(bell);
                    widths.push_back(b.z - b.x);
                }
            RunFor(2.0);
        }
        ASSERT_FALSE(widths.empty());
        std::sort(widths.begin(), widths.end());
        // The median keeps one animal close to the camera, or one far at the back, from deciding
        // the result. With ten bells in ten samples there are 100 widths, and index 50 is the
        // upper of the two middle ones.
        const float median = widths[widths.size() / 2];
        std::printf("grown bell on %dx%d: median %.0f px wide (%.0f..%.0f)\n", c.window.width, c.window.height, median,
                    widths.front(), widths.back());
        EXPECT_GE(median, c.least) << c.window.width << "x" << c.window.height << ": still a jellyfish to look at";
        EXPECT_LE(median, c.most) << c.window.width << "x" << c.window.height << ": ten of them have room";
    }
}

TEST_F(TankViewTest, TenGrownJellyfishSpreadAcrossTheWaterIncludingItsUpperHalf) {
    StartGame(Owning(10, GrownDays));
    ASSERT_EQ(ShownJellyfish().size(), 10u);
    for (const WindowSize& w : Windows) {
        Resize(w);
        const float width = static_cast<float>(w.width), height = static_cast<float>(w.height);
        // Cells of the visible water (the screen above the sand behind the tank's centre) that a
        // jellyfish's body covered at some moment of a minute.
        constexpr int Cols = 12, Rows = 12;
        const float sandLine = std::max(0.0f, ScreenPoint({0.0f, -10.0f, 0.0f}).y);
        // Rounds up, so a row partly taken by sand does not count as water. A sand line at 200 of
        // 960 pixels gives 2.5 rows, hence row 3 and nine rows of water. The clamp leaves at least
        // the top row, so the share below never divides by zero.
        const int firstRow = std::clamp(static_cast<int>(std::ceil(sandLine / height * Rows)), 0, Rows - 1);
        std::set<int> covered;
        for (int sample = 0; sample < 60; ++sample) {
            for (engine::GameObject* j : ShownJellyfish()) {
                const glm::vec4 b = ScreenBounds(j);
                // A jellyfish wholly below the first water row has to be skipped here. The clamps
                // that follow would otherwise lift it into that row and credit it with cells it
                // never touched.
                if (b.w / height * Rows < static_cast<float>(firstRow)) continue;
                // Turns the bounds into a range of cells, both ends included. On a window 540
                // wide, a body from x = 130 to 200 gives 2.88 and 4.44, so it covers columns 2 to
                // 4.
                const int x0 = std::clamp(static_cast<int>(b.x / width * Cols), 0, Cols - 1);
                const int x1 = std::clamp(static_cast<int>(b.z / width * Cols), 0, Cols - 1);
                const int y0 = std::clamp(static_cast<int>(b.y / height * Rows), firstRow, Rows - 1);
                const int y1 = std::clamp(static_cast<int>(b.w / height * Rows), firstRow, Rows - 1);
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) covered.insert(y * Cols + x);
            }
            RunFor(1.0);
        }
        const int waterRows = Rows - firstRow;
        int upper = 0;
        // Cells are numbered row * 12 + column, so dividing by Cols recovers the row. Rows 6 to 11
        // are the upper half of the screen, and a cell visited many times is in the set just once.
        for (int cell : covered)
            if (cell / Cols >= Rows / 2) ++upper;
        const float share = static_cast<float>(covered.size()) / static_cast<float>(Cols * waterRows);
        // The divisor is the 72 cells of the upper half whatever the sand line is. The phone's
        // limit of 0.3 therefore asks for 22 cells and the wide window's 0.05 for 4.
        const float upperShare = static_cast<float>(upper) / (Cols * Rows / 2);
        std::printf(
            "%dx%d: ten grown jellyfish over a minute cover %.0f %% of the visible water (%d of %d rows "
            "above the sand), %.0f %% of the screen's upper half\n",
            w.width, w.height, 100.0f * share, waterRows, Rows, 100.0f * upperShare);
        // On a wide window the jellyfish's ball, held in view from top to bottom, spans only the
        // middle of the picture's width, and the treasure spot high at the back must show below the
        // header, which there covers a quarter of the height: the tank keeps below the top.
        const bool phone = w.width < w.height;
        EXPECT_GT(share, phone ? 0.55f : 0.21f) << w.width << "x" << w.height << ": most of the water";
        EXPECT_GT(upperShare, phone ? 0.3f : 0.05f) << w.width << "x" << w.height << ": not only its lower part";
    }
}

TEST_F(TankViewTest, ThePoolsOfLightArePaleTintsThatStillFollowTheColourCycle) {
    StartGame();
    auto* lights = rt.FindObjectOfType<Aquarium::Domain::BackgroundController>();
    ASSERT_NE(lights, nullptr);
    auto* changer = rt.FindObjectOfType<Aquarium::Domain::BackgroundChanger>();
    ASSERT_NE(changer, nullptr);
    for (int background = 1; background <= 4; ++background) {
        changer->ChangeBackground(background);
        std::set<int> strongest;  // which channel leads, over a whole cycle
        // Ninety steps of half a second watch the lights for 45 seconds on each background.
        for (int step = 0; step < 90; ++step) {
            RunFor(0.5);
            for (engine::Light* l : engine::Light::All()) {
                if (l->Type() != engine::LightType::Spot) continue;
                const glm::vec3 c = glm::vec3(l->Color()) * l->Intensity();
                const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
                // Has to hold before the next check, which divides by the strongest channel; a
                // black light would make that 0 / 0.
                ASSERT_GT(hi, 0.0f);
                // How far the weakest channel falls behind the strongest. A light of (0.8, 0.6,
                // 0.5) gives 0.3 / 0.8 = 0.375 and passes, while (1, 0.2, 0.2) gives 0.8 and is
                // too pure a red.
                EXPECT_LE((hi - lo) / hi, 0.5f) << "background " << background << ": a soft tint, never pure";
                EXPECT_LE(hi, 1.0f) << "background " << background << ": never glaring";
                EXPECT_GE(hi, 0.4f) << "background " << background << ": still a light";
                // Records 0, 1 or 2 for red, green or blue. A tie goes to the earlier channel, so
                // plain white counts as red. The spots share one set, so the three phases may be
                // seen on different lamps.
                strongest.insert(c.r >= c.g && c.r >= c.b ? 0 : (c.g >= c.b ? 1 : 2));
            }
        }
        EXPECT_EQ(strongest.size(), 3u) << "background " << background << ": red, green and blue phases all show";
    }
}

TEST_F(TankViewTest, ATapPlaysTheTapSoundAndRaisesAHeartWithTheHeartsItEarned) {
    StartGame(Owning(3));
    auto* sound = rt.FindObjectOfType<Aquarium::Framework::SoundManager>();
    ASSERT_NE(sound, nullptr);
    auto playing = [&](const std::string& name) {
        int n = 0;
        for (auto* s : sound->GetGameObject().GetComponents<engine::AudioSource>())
            if (s->IsPlaying() && s->Clip() && s->Clip()->Name() == name) ++n;
        return n;
    };
    // Checked before the tap, so that the single sound found afterwards can only have been started
    // by it.
    ASSERT_EQ(playing(Aquarium::Content::TapSoundName), 0);
    Tap(270, 600);
    EXPECT_EQ(playing(Aquarium::Content::TapSoundName), 1);

    engine::GameObject* heart = Named(Aquarium::Content::TapHeartName);
    ASSERT_NE(heart, nullptr);
    auto* text = heart->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    // One heart for each of the three jellyfish owned. Searching for the piece of text leaves the
    // label free to carry a symbol or other words around it.
    EXPECT_NE(text->GetText().find("+3"), std::string::npos) << text->GetText();
    EXPECT_FALSE(text->RaycastTarget()) << "the next tap on the same spot still reaches the water";
    const float y0 = engine::RectTransform::Of(*heart).AnchoredPosition().y;
    RunFor(0.5);
    EXPECT_GT(engine::RectTransform::Of(*heart).AnchoredPosition().y, y0) << "it rises";
    RunFor(1.0);
    // Looks the heart up again by name. Once it has been removed the pointer taken earlier no
    // longer refers to a living object, so nothing may be read through it from here on.
    EXPECT_EQ(CountNamed(Aquarium::Content::TapHeartName), 0) << "and is gone";
}

TEST_F(TankViewTest, ATreasureBoxShimmersWhenItAppearsAndBobsAtItsSpot) {
    StartGame();
    auto* sound = rt.FindObjectOfType<Aquarium::Framework::SoundManager>();
    auto* spawner = rt.FindObjectOfType<Aquarium::Domain::TreasureBoxSpawner>();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(spawner, nullptr);
    spawner->Spawn();
    Frame();
    int shimmering = 0;
    for (auto* s : sound->GetGameObject().GetComponents<engine::AudioSource>())
        if (s->IsPlaying() && s->Clip() && s->Clip()->Name() == Aquarium::Content::TreasureSoundName) ++shimmering;
    EXPECT_EQ(shimmering, 1);

    engine::GameObject* box = Named("TreasureBox");
    ASSERT_NE(box, nullptr);
    engine::GameObject* model = nullptr;
    // Looks at the box's direct children only; a model nested deeper would not be found and the
    // assertion would stop the test.
    for (engine::Transform* t : box->GetTransform().Children())
        if (t->GetGameObject().Name() == "Model") model = &t->GetGameObject();
    ASSERT_NE(model, nullptr);
    float lo = 1e9f, hi = -1e9f;
    // Forty steps of a tenth of a second follow the chest for four seconds, recording how far up
    // and down it gets.
    for (int i = 0; i < 40; ++i) {
        RunFor(0.1);
        lo = std::min(lo, model->GetTransform().Position().y);
        hi = std::max(hi, model->GetTransform().Position().y);
        // The movement belongs to the Model child. The box itself must stay exactly at the spot
        // for which the framing test checks that the chest is in view and clear of the header.
        EXPECT_EQ(box->GetTransform().Position(), glm::vec3(-15.8f, 17.82f, 16.32f)) << "the box keeps its spot";
    }
    EXPECT_GT(hi - lo, 0.2f) << "the chest bobs";
}

}  // namespace
