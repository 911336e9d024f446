/*
 * Keeps one slot per advert format and at most one playing advert, all moved on by frame time. A
 * slot goes from idle through loading and ready to showing, and back to idle when a load fails or
 * the advert closes. Load and show calls only change this state; Advance later decides when a load
 * resolves or a video ends, and the test hooks force the same steps. Events leave through Send.
 */
#include "engine/ads/SimulatedAppLovin.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace engine::ads {

namespace {
// A sum short of its target by up to this much counts as reached, instead of costing another
// frame.
constexpr double StepEpsilon = 1e-6;  // frame times arrive as floats
}

SimulatedAppLovin::SimulatedAppLovin(AdSimulationMode mode, Sender sender) : _mode(mode), _sender(std::move(sender)) {}

void SimulatedAppLovin::StartLoad(Slot& slot) {
    if (slot.status != Status::Idle) return;  // already loading, ready or on screen
    slot = Slot{Status::Loading, 0.0, true};
}

void SimulatedAppLovin::LoadRewardedAd() { StartLoad(_rewarded); }

void SimulatedAppLovin::PreloadInterstitial() { StartLoad(_interstitial); }

void SimulatedAppLovin::Resolve(Slot& slot, AdFormat format, bool fill) {
    // A failed load leaves the slot idle, so it can be asked for again.
    slot.status = fill ? Status::Ready : Status::Idle;
    if (format == AdFormat::Rewarded) Send(fill ? AppLovinEvent::LoadedRewarded : AppLovinEvent::LoadRewardedFailed);
}

void SimulatedAppLovin::Show(Slot& slot, AdFormat format) {
    if (slot.status != Status::Ready) {
        Log::Warning("Simulated advert: nothing ready to show");
        return;
    }
    // Checked before the status changes, so the refused advert stays ready for a later Show.
    if (_playing) {
        Log::Warning("Simulated advert: Show while another advert is on screen is ignored");
        return;
    }
    const AdSimulationTiming timing = AdSimulationTiming::For(_mode);
    slot.status = Status::Showing;
    // The duration is fixed here; a later SetMode does not change it.
    _playing = Playing{format, format == AdFormat::Rewarded ? timing.rewardedSeconds : timing.interstitialSeconds};
}

void SimulatedAppLovin::ShowRewardedAd() { Show(_rewarded, AdFormat::Rewarded); }

void SimulatedAppLovin::ShowInterstitial() { Show(_interstitial, AdFormat::Interstitial); }

void SimulatedAppLovin::Advance(double seconds) {
    const AdSimulationTiming timing = AdSimulationTiming::For(_mode);
    const std::pair<Slot*, AdFormat> slots[] = {{&_rewarded, AdFormat::Rewarded},
                                                {&_interstitial, AdFormat::Interstitial}};
    for (auto [slot, format] : slots) {
        if (slot->status != Status::Loading) continue;
        // With a 1 s load and 0.25 s frames, the Advance of frame N only clears the flag, and the
        // load resolves in frame N+4.
        if (std::exchange(slot->justAsked, false)) continue;  // never in the frame it was asked for
        slot->elapsed += seconds;
        if (timing.automatic && slot->elapsed + StepEpsilon >= timing.loadSeconds) Resolve(*slot, format, timing.fill);
    }
    // An ended advert stays on screen, blocking other shows, until CloseShowing.
    if (!_playing || _playing->ended) return;
    if (std::exchange(_playing->justShown, false)) return;
    _playing->elapsed += seconds;
    if (timing.automatic && _playing->elapsed + StepEpsilon >= _playing->duration) EndVideo();
}

void SimulatedAppLovin::EndVideo() {
    if (!_playing || _playing->ended) return;
    _playing->ended = true;
    _playing->elapsed = _playing->duration;
    if (_playing->format != AdFormat::Rewarded) return;
    Send(AppLovinEvent::VideoStopped);
    Send(AppLovinEvent::RewardApprovedInfo);
}

void SimulatedAppLovin::FinishVideo() { EndVideo(); }

void SimulatedAppLovin::CloseShowing() {
    if (!_playing) return;
    // Copied because the reset destroys it; the state is cleared before any message goes out.
    const Playing closed = *_playing;
    _playing.reset();
    if (closed.format == AdFormat::Rewarded) {
        _rewarded.status = Status::Idle;  // shown: the next one must be loaded
        // An ended video already sent this from EndVideo.
        if (!closed.ended) Send(AppLovinEvent::VideoStopped);
        Send(AppLovinEvent::HiddenRewarded);
    } else {
        _interstitial.status = Status::Idle;
        Send(AppLovinEvent::HiddenInter);
    }
}

std::optional<FullScreenAd> SimulatedAppLovin::Showing() const {
    if (!_playing) return std::nullopt;
    FullScreenAd shown;
    shown.format = _playing->format;
    shown.durationSeconds = _playing->duration;
    // In the manual mode elapsed can pass the duration without ending the video, hence the clamp.
    shown.secondsLeft = _playing->ended ? 0.0 : std::max(0.0, _playing->duration - _playing->elapsed);
    shown.rewardEarned = _playing->ended && _playing->format == AdFormat::Rewarded;
    return shown;
}

void SimulatedAppLovin::ResolveLoads(bool fill) {
    if (_rewarded.status == Status::Loading) Resolve(_rewarded, AdFormat::Rewarded, fill);
    if (_interstitial.status == Status::Loading) Resolve(_interstitial, AdFormat::Interstitial, fill);
}

void SimulatedAppLovin::Send(std::string_view message) {
    if (_receiver.empty()) {
        Log::Warning("Simulated advert: no event receiver set, dropped " + std::string(message));
        return;
    }
    if (_sender) _sender(_receiver, std::string(message));
}

}  // namespace engine::ads
