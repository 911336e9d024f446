// Particle emission, motion and fade, drawing, and effects that remove themselves.
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderFixture.h"

using namespace RenderTesting;

namespace {

// Drives particle effects through the fixture's runtime and checks what can be observed: play
// state, particle counts, particle data and drawn pixels. A test builds its effect with
// MakeEffect, which configures it on an inactive object and then activates it, so the settings are
// in place before playback starts. RunFor then advances the shared runtime in fixed steps, or
// Frame advances it once and reads the image. The fixed random seed keeps runs repeatable.
struct ParticleTest : RenderTest {
    engine::ParticleSystem* MakeEffect(const std::function<void(engine::ParticleSystem&)>& configure) {
        auto* go = engine::GameObject::Create("Effect");
        go->SetActive(false);  // configure before it wakes and plays
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        ps->SetRandomSeed(7);
        configure(*ps);
        go->SetActive(true);
        return ps;
    }
    void RunFor(float seconds, float dt = 1.0f / 60.0f) {
        // Summing dt in floats drifts, so the small slack keeps a total that lands just under the
        // target from adding an extra step: 1 second at 0.05 should take 20 steps, not 21.
        for (float t = 0; t < seconds - 1e-4f; t += dt) rt.Step(dt);
    }
};

}  // namespace

TEST_F(ParticleTest, StopActionDestroyRemovesTheEffectAfterItsDurationAndLastParticle) {
    auto* ps = MakeEffect([](engine::ParticleSystem& p) {
        p.Main().duration = 0.5f;
        p.Main().loop = false;
        p.Main().startLifetime = 0.3f;
        p.Main().stopAction = engine::ParticleStopAction::Destroy;
        p.Emission().rateOverTime = 40;
    });
    // The Ref turns false once the object is destroyed, while ps is a plain pointer and may be
    // used only while the Ref still holds.
    engine::Ref<engine::GameObject> effect(&ps->GetGameObject());
    // At 0.4 s the 0.5 s cycle is still emitting. At 0.6 s it has ended, but a particle born near
    // 0.5 s lives until about 0.8 s. At 1.0 s none can be left.
    RunFor(0.4f);
    ASSERT_TRUE(effect);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_GT(ps->ParticleCount(), 0);
    RunFor(0.2f);  // emission has ended; the last particles are still flying
    ASSERT_TRUE(effect);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    RunFor(0.4f);
    EXPECT_FALSE(effect) << "the effect should have removed itself";

    // A looping effect never stops by itself.
    auto* looping = MakeEffect([](engine::ParticleSystem& p) {
        p.Main().duration = 0.2f;
        p.Main().startLifetime = 0.1f;
        p.Main().stopAction = engine::ParticleStopAction::Destroy;
    });
    engine::Ref<engine::GameObject> loop(&looping->GetGameObject());
    RunFor(2.0f);
    EXPECT_TRUE(loop);
    looping->Stop();
    // Longer than the 0.1 s lifetime, so particles alive at the Stop call have expired by the end.
    RunFor(0.3f);
    EXPECT_FALSE(loop) << "stopping lets it finish and remove itself";
}

TEST_F(ParticleTest, BurstsRatesLoopsAndTheCap) {
    struct Case {
        const char* name;
        bool loop;
        int maxParticles;
        float seconds;
        int expected;
    };
    const Case cases[] = {
        {"one cycle", false, 1000, 1.0f, 7 + 10},
        {"after the end", false, 1000, 1.5f, 7 + 10},
        {"two cycles", true, 1000, 2.0f, 2 * (7 + 10)},
        {"capped", true, 20, 2.0f, 20},
    };
    for (const Case& c : cases) {
        auto* ps = MakeEffect([&](engine::ParticleSystem& p) {
            p.Main().duration = 1.0f;
            p.Main().loop = c.loop;
            // Outlives the longest run, so the particle count equals the number emitted.
            p.Main().startLifetime = 100.0f;
            p.Main().maxParticles = c.maxParticles;
            p.Emission().rateOverTime = 10;
            p.Emission().bursts = {{0.0f, 7}};
        });
        // A cycle gives 7 from the burst and 10 from the rate. Two cycles would give 34, which the
        // capped case cuts to 20.
        RunFor(c.seconds, 0.05f);
        EXPECT_EQ(ps->ParticleCount(), c.expected) << c.name;
        engine::Object::DestroyImmediate(&ps->GetGameObject());
    }
}

TEST_F(ParticleTest, ParticlesFallWithGravityAndFadeOverTheirLife) {
    auto* ps = MakeEffect([](engine::ParticleSystem& p) {
        p.Main().loop = false;
        p.Main().startSpeed = 0.0f;
        p.Main().startLifetime = 2.0f;
        p.Main().gravityModifier = 1.0f;
        p.Emission().rateOverTime = 0;
        p.Emission().bursts = {{0.0f, 1}};
    });
    // A zero-length step emits the burst at time 0 without ageing the particle, so the next run
    // measures one full second of its life.
    rt.Step(0.0f);  // the burst
    ASSERT_EQ(ps->ParticleCount(), 1);
    RunFor(1.0f, 0.01f);
    const engine::Particle& p = ps->Particles().front();
    // Falling from rest for 1 s gives half of 9.81, about 4.9 units down; the tolerance leaves
    // room for the error of stepwise integration.
    EXPECT_NEAR(p.position.y, -0.5f * 9.81f, 0.1f);
    // One second of a two-second life has passed, so half the alpha remains.
    EXPECT_NEAR(ps->DrawColor(p).a, 0.5f, 0.01f);
}

TEST_F(ParticleTest, ParticlesAreDrawnAsCameraFacingSprites) {
    auto* cam = MakeCamera({0, 0, -5});
    cam->GetTransform().SetRotation(engine::Mathf::Euler({0, 30, 0}));  // sprites must face it anyway
    auto* ps = MakeEffect([](engine::ParticleSystem& p) {
        p.Main().startSpeed = 0.0f;
        p.Main().startSize = 1.5f;
        p.Main().startLifetime = 10.0f;
        p.Main().fadeOut = false;
        p.Main().startColor = {1, 0.5f, 0, 1};
        p.Emission().rateOverTime = 0;
        p.Emission().bursts = {{0.0f, 1}};
    });
    // Placed along the turned camera's own forward axis, so that the sprite lands on the centre
    // pixel.
    ps->GetTransform().SetPosition(cam->GetTransform().Position() + cam->GetTransform().Forward() * 5.0f);
    Frame();
    Rgb centre = Pixel(Width / 2, Height / 2);
    EXPECT_GT(centre.r, 200) << centre;  // additive soft dot: full at its centre
    EXPECT_NEAR(centre.g, centre.r / 2, 8) << centre;
    EXPECT_TRUE(Near(Pixel(2, 2), {0, 0, 0}));
    // The particle would live for 10 s, so a black centre in the next frame shows that this call
    // removed it at once.
    ps->Stop(true);
    Frame();
    EXPECT_TRUE(Near(Pixel(Width / 2, Height / 2), {0, 0, 0}));
}
