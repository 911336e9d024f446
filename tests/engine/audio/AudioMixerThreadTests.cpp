// Written for ThreadSanitizer (and run under ASan too): the main thread changes levels and starts
// and stops voices while another thread renders blocks, as SDL's audio thread does. Besides
// being race-free, every block must be mixed with one consistent level: no block is torn.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "engine/audio/AudioMixer.h"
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
