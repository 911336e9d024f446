/*
 * Maps mode names to modes, and modes to the timings the simulations run on.
 */
#include "engine/ads/AdTypes.h"

namespace engine::ads {

// The match is exact and case-sensitive: "test" is accepted, "Test" gives nothing.
std::optional<AdSimulationMode> ParseAdSimulationMode(std::string_view name) {
    if (name == "test") return AdSimulationMode::Test;
    if (name == "nofill") return AdSimulationMode::NoFill;
    if (name == "instant") return AdSimulationMode::Instant;
    if (name == "manual") return AdSimulationMode::Manual;
    return std::nullopt;
}

// The values follow the field order: automatic, fill, then load, rewarded and interstitial
// seconds.
AdSimulationTiming AdSimulationTiming::For(AdSimulationMode mode) {
    switch (mode) {
        case AdSimulationMode::Test:
            return {true, true, 1.0, 5.0, 5.0};
        case AdSimulationMode::NoFill:
            return {true, false, 1.0, 5.0, 5.0};
        case AdSimulationMode::Instant:
            return {true, true, 0.0, 0.0, 0.0};
        case AdSimulationMode::Manual:
            return {false, true, 1.0, 5.0, 5.0};
    }
    return {};
}

}  // namespace engine::ads
