/*
 * Plays the network's part on frame time. LoadAd and Show merely record state under the core's
 * mutex; Advance, or the hooks ResolveLoads, FinishVideo and CloseShowing, later move that state
 * on. Each change is made first and its event then queued on the AdWorker, which raises it on its
 * own thread. Adverts and the simulation refer to each other weakly, so either may go first.
 */
#include "engine/ads/SimulatedAdMob.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

#include "engine/ads/AdWorker.h"
#include "engine/core/Log.h"

namespace engine::ads {

namespace {
// Lets a sum that falls just short count as complete: 0.9999995 s passes for a 1.0 s load instead
// of costing one more frame.
constexpr double TimeEpsilon = 1e-6;  // frame times arrive as floats
}

// Locks: Core::mutex guards every state below. An advert's raise lock is taken only by the worker
// while raising and by Destroy and the event subscriptions; nobody holds Core::mutex while waiting
// for a raise lock, so a handler may call back into the simulation on the worker.
struct SimulatedAdMob::Core {
    struct Playing {
        // An owning pointer: the advert on screen stays alive even if the game drops its own.
        std::shared_ptr<Ad> ad;
        double duration = 0.0;
        double elapsed = 0.0;
        bool justShown = true;
        bool ended = false;
    };

    mutable std::mutex mutex;
    AdSimulationMode mode;
    // Weak, because the callers own the adverts; Advance removes expired entries.
    std::vector<std::weak_ptr<Ad>> ads;
    std::optional<Playing> playing;
    // Null once the simulation's destructor has taken it, so it is tested before use.
    std::unique_ptr<AdWorker> worker = std::make_unique<AdWorker>();

    explicit Core(AdSimulationMode m) : mode(m) {}

    // The helpers below run with `mutex` held.
    void Deliver(const std::shared_ptr<Ad>& ad, std::function<void(Ad&)> raise);
    void ResolveLoad(const std::shared_ptr<Ad>& ad, bool fill);
    void EndVideo();
    void Close();
};

class SimulatedAdMob::Ad final : public AdMobAd {
public:
    // The usual round is Idle, Loading, Loaded, Showing and back to Idle. A failed load returns to
    // Idle, a banner stays at Loaded, and Destroyed is final.
    enum class Status { Idle, Loading, Loaded, Showing, Destroyed };

    Ad(std::weak_ptr<Core> core, AdFormat format, std::string adUnitId, AdSize size, AdPosition position)
        : AdMobAd(format, std::move(adUnitId)), size(size), position(position), _core(std::move(core)) {}

    void LoadAd(const AdRequest&) override {
        auto core = _core.lock();
        if (!core) return;
        std::lock_guard lock(core->mutex);
        // A loaded advert may be loaded again; it then counts as not loaded until the new load
        // resolves.
        if (status == Status::Destroyed || status == Status::Showing || status == Status::Loading) return;
        status = Status::Loading;
        loadElapsed = 0.0;
        loadJustAsked = true;
    }
    [[nodiscard]] bool IsLoaded() const override {
        auto core = _core.lock();
        if (!core) return false;
        std::lock_guard lock(core->mutex);
        return status == Status::Loaded;
    }
    void Show() override;
    void Destroy() override {
        {
            std::lock_guard raising(RaiseLock());  // waits for a raise of this advert under way
            // Set even when the simulation is gone. It is separate from the status because the
            // worker reads it under the raise lock, without the core's mutex.
            destroyed = true;
        }
        auto core = _core.lock();
        if (!core) return;
        std::lock_guard lock(core->mutex);
        status = Status::Destroyed;
        // Frees the screen for another advert. No closed event follows, as a destroyed advert
        // raises nothing.
        if (core->playing && core->playing->ad.get() == this) core->playing.reset();
    }

    // Raises on the worker unless the advert was destroyed meanwhile.
    void Raise(const std::function<void(Ad&)>& raise) {
        // Held across both the test and the handlers, so Destroy on another thread either waits
        // for this raise or prevents it. Events queued before Destroy but not yet raised are
        // dropped here.
        std::lock_guard raising(RaiseLock());
        if (!destroyed) raise(*this);
    }
    using AdMobAd::RaiseClosed;
    using AdMobAd::RaiseEarnedReward;
    using AdMobAd::RaiseFailedToLoad;
    using AdMobAd::RaiseLoaded;
    using AdMobAd::RaiseOpening;

    // Set right after construction by the Create methods, because Show needs an owning pointer to
    // its own advert. Weak, since a strong one would keep the advert alive for ever.
    std::weak_ptr<Ad> self;
    // Guarded by Core::mutex.
    Status status = Status::Idle;
    double loadElapsed = 0.0;
    bool loadJustAsked = false;
    AdSize size;
    AdPosition position;
    // Guarded by the raise lock.
    bool destroyed = false;

private:
    std::weak_ptr<Core> _core;
};

void SimulatedAdMob::Ad::Show() {
    auto core = _core.lock();
    if (!core || Format() == AdFormat::Banner) return;  // a banner shows once loaded
    std::lock_guard lock(core->mutex);
    if (status != Status::Loaded) {
        Log::Warning("Simulated advert: Show of " + AdUnitId() + " with no advert loaded is ignored");
        return;
    }
    // At most one full-screen advert is on screen; a refused one stays loaded and can be shown
    // later.
    if (core->playing) {
        Log::Warning("Simulated advert: Show of " + AdUnitId() + " while another advert is on screen is ignored");
        return;
    }
    auto me = self.lock();
    // The duration is fixed at this moment, so a later SetMode does not change the length of a
    // running video.
    AdSimulationTiming timing = AdSimulationTiming::For(core->mode);
    status = Status::Showing;
    core->playing =
        Core::Playing{me, Format() == AdFormat::Rewarded ? timing.rewardedSeconds : timing.interstitialSeconds};
    core->Deliver(me, [](Ad& ad) { ad.RaiseOpening(); });
}

void SimulatedAdMob::Core::Deliver(const std::shared_ptr<Ad>& ad, std::function<void(Ad&)> raise) {
    if (!worker) return;
    // The queued call owns the advert, which therefore lives until its event has been handled.
    worker->Post([ad, raise = std::move(raise)] { ad->Raise(raise); });
}

void SimulatedAdMob::Core::ResolveLoad(const std::shared_ptr<Ad>& ad, bool fill) {
    // Updated before the event is posted, so a loaded handler that calls IsLoaded or Show finds
    // the advert ready.
    ad->status = fill ? Ad::Status::Loaded : Ad::Status::Idle;
    if (fill)
        Deliver(ad, [](Ad& a) { a.RaiseLoaded(); });
    else
        Deliver(ad, [](Ad& a) { a.RaiseFailedToLoad(AdError{std::string(NoFillMessage)}); });
}

void SimulatedAdMob::Core::EndVideo() {
    // Makes the end happen once, so the reward is not granted twice if FinishVideo and Advance
    // both reach it. The advert stays on screen until Close.
    if (!playing || playing->ended) return;
    playing->ended = true;
    playing->elapsed = playing->duration;
    if (playing->ad->Format() == AdFormat::Rewarded)
        Deliver(playing->ad, [](Ad& a) { a.RaiseEarnedReward(SimulatedAdMob::SimulatedReward()); });
}

// Closing before the video's end gives no reward. After the end, the reward was queued first, and
// the worker keeps that order.
void SimulatedAdMob::Core::Close() {
    if (!playing) return;
    std::shared_ptr<Ad> ad = playing->ad;
    playing.reset();
    ad->status = Ad::Status::Idle;  // showing consumed the advert: it must be loaded again
    Deliver(ad, [](Ad& a) { a.RaiseClosed(); });
}

SimulatedAdMob::SimulatedAdMob(AdSimulationMode mode) : _core(std::make_shared<Core>(mode)) {}

SimulatedAdMob::~SimulatedAdMob() {
    std::unique_ptr<AdWorker> worker;
    {
        std::lock_guard lock(_core->mutex);
        // Moved out under the lock but joined after it is released: a handler under way may need
        // this mutex, and joining while holding it would deadlock.
        worker = std::move(_core->worker);
    }
    worker.reset();  // joins; a handler under way may still call in, and finds no worker to post to
}

void SimulatedAdMob::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    std::lock_guard lock(_core->mutex);
    // Not tied to frame time: the callback runs as soon as the worker reaches it, in any mode. An
    // empty callback is skipped.
    if (_core->worker && onComplete)
        _core->worker->Post([onComplete = std::move(onComplete)] { onComplete(InitializationStatus{true}); });
}

std::shared_ptr<AdMobAd> SimulatedAdMob::CreateBanner(std::string adUnitId, AdSize size, AdPosition position) {
    auto ad = std::make_shared<Ad>(_core, AdFormat::Banner, std::move(adUnitId), size, position);
    ad->self = ad;
    std::lock_guard lock(_core->mutex);
    _core->ads.push_back(ad);
    return ad;
}

std::shared_ptr<AdMobAd> SimulatedAdMob::CreateInterstitial(std::string adUnitId) {
    auto ad = std::make_shared<Ad>(_core, AdFormat::Interstitial, std::move(adUnitId), AdSize{}, AdPosition::Bottom);
    ad->self = ad;
    std::lock_guard lock(_core->mutex);
    _core->ads.push_back(ad);
    return ad;
}

std::shared_ptr<AdMobAd> SimulatedAdMob::CreateRewardedAd(std::string adUnitId) {
    auto ad = std::make_shared<Ad>(_core, AdFormat::Rewarded, std::move(adUnitId), AdSize{}, AdPosition::Bottom);
    ad->self = ad;
    std::lock_guard lock(_core->mutex);
    _core->ads.push_back(ad);
    return ad;
}

// Loads under way are judged by the new mode from the next Advance, with the time they have
// already gathered.
void SimulatedAdMob::SetMode(AdSimulationMode mode) {
    std::lock_guard lock(_core->mutex);
    _core->mode = mode;
}

AdSimulationMode SimulatedAdMob::Mode() const {
    std::lock_guard lock(_core->mutex);
    return _core->mode;
}

// In Test mode with 0.5 s frames, the first call after LoadAd just clears the flag, the second
// brings the load to 0.5 s and the third to 1.0 s, which resolves it. In Instant mode the second
// call resolves it.
void SimulatedAdMob::Advance(double seconds) {
    std::lock_guard lock(_core->mutex);
    const AdSimulationTiming timing = AdSimulationTiming::For(_core->mode);
    std::erase_if(_core->ads, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
    for (auto& weak : _core->ads) {
        auto ad = weak.lock();
        if (!ad || ad->status != Ad::Status::Loading) continue;
        if (std::exchange(ad->loadJustAsked, false)) continue;  // never in the frame it was asked for
        ad->loadElapsed += seconds;
        if (timing.automatic && ad->loadElapsed + TimeEpsilon >= timing.loadSeconds)
            _core->ResolveLoad(ad, timing.fill);
    }
    if (auto& p = _core->playing; p && !p->ended) {
        // The frame in which the advert was shown does not count, so even a video of zero length
        // stays up until the next call.
        if (std::exchange(p->justShown, false)) return;
        // Time also runs in Manual mode, where reaching the duration does not end the video.
        p->elapsed += seconds;
        if (timing.automatic && p->elapsed + TimeEpsilon >= p->duration) _core->EndVideo();
    }
}

void SimulatedAdMob::WaitForDeliveries() {
    AdWorker* worker = nullptr;
    {
        std::lock_guard lock(_core->mutex);
        // Only the pointer is read under the lock. Waiting with it held would deadlock with a
        // handler that calls back into the simulation.
        worker = _core->worker.get();
    }
    if (worker) worker->WaitIdle();  // the worker lives as long as this object
}

std::thread::id SimulatedAdMob::DeliveryThread() const {
    std::lock_guard lock(_core->mutex);
    return _core->worker ? _core->worker->ThreadId() : std::thread::id{};
}

std::optional<FullScreenAd> SimulatedAdMob::Showing() const {
    std::lock_guard lock(_core->mutex);
    const auto& p = _core->playing;
    if (!p) return std::nullopt;
    FullScreenAd shown;
    shown.format = p->ad->Format();
    shown.durationSeconds = p->duration;
    // The clamp matters in Manual mode, where elapsed time can pass the duration: 5.0 minus 5.5
    // shows as 0.
    shown.secondsLeft = p->ended ? 0.0 : std::max(0.0, p->duration - p->elapsed);
    shown.rewardEarned = p->ended && shown.format == AdFormat::Rewarded;
    return shown;
}

void SimulatedAdMob::CloseShowing() {
    std::lock_guard lock(_core->mutex);
    _core->Close();
}

// For a banner, loaded means visible, since Show ignores banners. Reloading one hides it until the
// load resolves.
std::vector<BannerSlot> SimulatedAdMob::VisibleBanners() const {
    std::lock_guard lock(_core->mutex);
    std::vector<BannerSlot> out;
    for (auto& weak : _core->ads)
        if (auto ad = weak.lock(); ad && ad->Format() == AdFormat::Banner && ad->status == Ad::Status::Loaded)
            out.push_back({ad->size, ad->position});
    return out;
}

// Settles the pending loads at once, whatever the mode or time gathered, even those asked for in
// this frame.
void SimulatedAdMob::ResolveLoads(bool fill) {
    std::lock_guard lock(_core->mutex);
    for (auto& weak : _core->ads)
        if (auto ad = weak.lock(); ad && ad->status == Ad::Status::Loading) _core->ResolveLoad(ad, fill);
}

void SimulatedAdMob::FinishVideo() {
    std::lock_guard lock(_core->mutex);
    _core->EndVideo();
}

}  // namespace engine::ads
