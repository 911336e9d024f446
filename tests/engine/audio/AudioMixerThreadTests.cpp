// Written for ThreadSanitizer (and run under ASan too): the main thread changes levels and starts
// and stops voices while another thread renders blocks, as SDL's audio thread does. Besides
// being race-free, every block must be mixed with one consistent level: no block is torn.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/OggVorbisFile.h"
#include "tests/engine/audio/AudioFixture.h"

using AudioTest::Constant;

TEST(AudioMixerThreadTest, LevelsSetFromTheMainThreadWhileAnotherThreadRendersBlocks) {
    engine::AudioMixer mixer;
    auto* bgm = mixer.AddGroup("BGM");
    mixer.ExposeParameter("BGMVolume", bgm);
    mixer.Play(Constant(1000), bgm, 1.0f, true);

    const float levels[] = {0.0f, -20.0f, -80.0f, -6.0f};
    std::set<float> allowed;
    for (float db : levels) allowed.insert(0.5f * engine::AudioMixer::DecibelsToGain(db));  // the clip is at 0.5

    std::atomic<bool> done{false};
    std::atomic<int> torn{0}, unexpected{0}, blocks{0};
    std::thread audio([&] {
        std::vector<float> out(2 * 256);
        while (!done.load() || blocks.load() < 200) {
            mixer.Render(out.data(), 256);
            // The looping clip is the only steady voice; one-shots add on top of it.
            const float first = out[0];
            for (float s : out)
                if (s != first) ++torn;
            if (!allowed.count(first) && first < 1.0f) ++unexpected;
            ++blocks;
        }
    });

    for (int i = 0; i < 4000; ++i) {
        mixer.SetFloat("BGMVolume", levels[i % 4]);
        float read = 1.0f;
        mixer.GetFloat("BGMVolume", read);
        if (i % 50 == 0) {
            auto voice = mixer.Play(Constant(100000, 0.0f), bgm, 1.0f, false);  // silent: keeps blocks even
            voice->SetVolume(0.5f);
            voice->SetLoop(true);
            voice->Stop();
        }
    }
    done = true;
    audio.join();
    EXPECT_EQ(torn.load(), 0) << "a block mixed with two levels";
    EXPECT_EQ(unexpected.load(), 0);
    EXPECT_GE(blocks.load(), 200);
}

TEST(AudioMixerThreadTest, StreamedTracksStartAndStopWhileAnotherThreadDecodesThem) {
    std::string error;
    auto track =
        engine::OggVorbisFile::Read(std::string(ONDELLE_GENERATED_ASSET_DIR) + "/audio/Deep_Current.ogg", error);
    ASSERT_TRUE(track) << error;
    engine::AudioMixer mixer(track->SampleRate());
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
        std::vector<float> out(2 * 512);
        while (!done.load()) {
            mixer.Render(out.data(), 512);
            ++blocks;
        }
    });
    // Each new voice opens its own decoder here; the audio thread decodes it from then on.
    std::vector<std::shared_ptr<engine::AudioVoice>> voices;
    for (int i = 0; i < 40; ++i) {
        voices.push_back(mixer.Play(track, mixer.Master(), 0.1f, i % 2 == 0));
        ASSERT_TRUE(voices.back());
        while (blocks.load() < 3 * (i + 1)) std::this_thread::yield();
        if (i % 3 == 0) voices[size_t(i) / 2]->Stop();
        voices.back()->SetLoop(i % 4 == 0);
    }
    done = true;
    audio.join();
    EXPECT_GE(blocks.load(), 120);
    EXPECT_GT(mixer.VoiceCount(), 0u) << "the voices still playing stayed in the mix";
}
