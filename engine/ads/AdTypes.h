#pragma once
// The small value types shared by the advert networks and their simulations.
#include <optional>
#include <string>
#include <string_view>

namespace engine::ads {

enum class AdFormat { Banner, Interstitial, Rewarded };

/// An advert request. The game only ever sends the default one (no keywords, no extras).
struct AdRequest {
    static AdRequest Default() { return {}; }
};

/// Why a load failed, as the network words it.
struct AdError {
    std::string message;
};

/// What a rewarded advert grants once watched to its end.
struct Reward {
    double amount = 0.0;
    std::string type;
};

/// Outcome of the network's start-up.
struct InitializationStatus {
    bool initialized = false;
};

/// The network's standard banner size, in density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {}; }
};

enum class AdPosition { Top, Bottom };

/// A full-screen advert on screen, as the game must draw it.
struct FullScreenAd {
    AdFormat format = AdFormat::Interstitial;
    double durationSeconds = 0.0;
    double secondsLeft = 0.0;  // 0 once the video reached its end
    bool rewardEarned = false;
    bool canClose = true;  // the close button is there from the start
};

/// A loaded banner on screen.
struct BannerSlot {
    AdSize size;
    AdPosition position = AdPosition::Bottom;
};

/// How the simulated networks behave (the program's --ads MODE).
enum class AdSimulationMode {
    Test,     // loads succeed after about a second; a rewarded video lasts 5 s
    NoFill,   // every load fails with "No fill"
    Instant,  // loads complete on the next frame; videos last one frame
    Manual,   // nothing happens by itself: tests drive every event through the hooks
};

/// The mode named "test", "nofill", "instant" or "manual"; nothing for any other text.
std::optional<AdSimulationMode> ParseAdSimulationMode(std::string_view name);

/// The simulated timings of a mode, in seconds of frame time.
struct AdSimulationTiming {
    bool automatic = true;  // loads and videos run by themselves
    bool fill = true;       // loads succeed
    double loadSeconds = 1.0;
    double rewardedSeconds = 5.0;
    double interstitialSeconds = 5.0;
    static AdSimulationTiming For(AdSimulationMode mode);
};

/// The failure message of a simulated load that finds no advert.
inline constexpr std::string_view NoFillMessage = "No fill";

}  // namespace engine::ads

namespace engine::ads {

/// The unit identifiers the first network publishes for test adverts, one per format.
namespace TestAdUnitId {
inline constexpr std::string_view Banner = "test-unit/banner";
inline constexpr std::string_view Interstitial = "test-unit/interstitial";
inline constexpr std::string_view Rewarded = "test-unit/rewarded";
}  // namespace TestAdUnitId

}  // namespace engine::ads
