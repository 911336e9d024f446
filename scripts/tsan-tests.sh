#!/usr/bin/env bash
# Builds the tree with ThreadSanitizer and runs the tests where threads meet: the main-loop queue,
# the workers and thread-safe events, the clock and the runtime's installed values, the audio device
# and mixer, the storage crash tests, the advert networks' workers, the HTTP worker and the program
# runs. Only the software GL driver's own races are suppressed (tsan.supp says why).
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export TSAN_OPTIONS="suppressions=$PWD/tsan.supp halt_on_error=1 second_deadlock_stack=1"
cmake --preset tsan "$@" >/dev/null
# Only the programs that hold thread tests: the rest of the suite runs under the other builds.
cmake --build --preset tsan -j "$(nproc)" --target ondelle test_engine_core test_engine_reactive test_engine_time \
  test_engine_audio test_engine_storage test_engine_ads test_engine_net test_game_app test_game_replay test_game_ads
# A parameterised suite (each kind of worker) is named Instance/Suite.Test/Kind. The GL ES copies
# (".gles") are left to the other builds: they start the same threads as the core copies here, and
# only the context they draw on differs. So is the six-run repeat test: its runs start the threads
# the other whole-program runs here start, and under this build it alone took two minutes.
ctest --preset tsan -j "$(nproc)" -E '[.]gles$|^RepeatableRun[.]TwoScripted' -R '^([A-Za-z]+/)?(MainLoopQueueTest|WorkerTest|MainLoopWorker|ThreadSafeEvent|Clock|ScopedService|AudioDevice|AudioSystem|AudioMixerThreadTest|CrashSafetyTest|Program|RepeatableRun|AdMobTest|AdNetworks|MessagesTest|HttpClientTest|ServerFailureTest|RewardVideoTest|AppLovinTest|AdComponentTest)\.'
