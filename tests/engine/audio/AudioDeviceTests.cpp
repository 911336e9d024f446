// The device path: SDL's dummy driver opens and drives the mixer from its own thread; with no
// usable driver the game runs silent, says so once, and game time moves the mix instead.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "tests/engine/audio/AudioFixture.h"
#include "tests/support/LogCapture.h"

using AudioTest::Constant;

namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class ScopedAudioDriver {
public:
    explicit ScopedAudioDriver(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) _old = old;
        ::setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~ScopedAudioDriver() {
        if (_old.empty())
            ::unsetenv("SDL_AUDIODRIVER");
        else
            ::setenv("SDL_AUDIODRIVER", _old.c_str(), 1);
    }

private:
    std::string _old;
};

int CountContaining(const TestSupport::LogCapture& log, const std::string& part) {
    int n = 0;
    for (auto& line : log.Lines()) n += line.text.find(part) != std::string::npos;
    return n;
}

}  // namespace

TEST(AudioDevice, TheDummyDriverOpensAndPlaysClipsToTheirEnd) {
    ScopedAudioDriver driver("dummy");
    TestSupport::LogCapture log;
    engine::AudioMixer mixer;
    engine::AudioDevice device;
    ASSERT_TRUE(device.Open(mixer));
    EXPECT_TRUE(device.IsOpen());
    EXPECT_EQ(device.DriverName(), "dummy");
    EXPECT_GT(device.SampleRate(), 0);
    EXPECT_EQ(mixer.SampleRate(), device.SampleRate());
    EXPECT_TRUE(log.Has("audio: dummy device at " + std::to_string(device.SampleRate()) + " Hz"));

    // 10 ms of sound: the device's own thread must play it out (the deadline only stops a hang).
    auto voice = mixer.Play(Constant(size_t(device.SampleRate() / 100)), nullptr, 1.0f, false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (voice->IsPlaying() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(voice->IsPlaying());
    device.Close();
    EXPECT_FALSE(device.IsOpen());
    device.Close();  // twice is harmless
}

TEST(AudioDevice, WithoutADriverTheGameRunsSilentAndSaysSoOnce) {
    ScopedAudioDriver driver("no-such-driver");
    TestSupport::LogCapture log;
    engine::AudioMixer mixer;
    engine::AudioDevice device;
    EXPECT_FALSE(device.Open(mixer));
    EXPECT_FALSE(device.Open(mixer));
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(CountContaining(log, "audio: no audio device ("), 1);
    EXPECT_EQ(CountContaining(log, "); the game runs silent"), 1);
    device.SetPaused(true);  // harmless when closed
}

TEST(AudioSystem, WhenSilentGameTimeStillPlaysClipsOutAndPauseHoldsThem) {
    ScopedAudioDriver driver("no-such-driver");
    TestSupport::LogCapture log;
    engine::AudioSystem audio;
    engine::Runtime rt;
    audio.BindTo(rt.ProjectContainer());
    EXPECT_EQ(rt.ProjectContainer().TryResolve<engine::AudioSystem>(), &audio);
    rt.Scenes().CreateScene("Test");
    EXPECT_FALSE(audio.Start());

    auto* source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
    source->SetClip(Constant(4800));  // 0.1 s, into the container's mixer
    source->Play();
    ASSERT_TRUE(source->IsPlaying());
    rt.Step(0.05f);
    EXPECT_TRUE(source->IsPlaying());
    audio.SetPaused(true);
    for (int i = 0; i < 5; ++i) rt.Step(0.05f);
    EXPECT_TRUE(source->IsPlaying()) << "paused: the clip waits";
    audio.SetPaused(false);
    rt.Step(0.05f);
    EXPECT_FALSE(source->IsPlaying());
    audio.Shutdown();
}
