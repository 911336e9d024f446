#pragma once
// The tank's small templates: the sparkle where a finger touches the water, the glow each visible
// jellyfish answers a tap with, and one portion of food. The two effects remove themselves; the
// food sinks slowly and is removed by its FeedActor a minute after it appears.
#include <string>

namespace Aquarium::Content {

inline const std::string TapEffectTemplatePath = "Effects/TapEffect";
inline const std::string JellyfishTapEffectTemplatePath = "Effects/JellyfishTapEffect";
inline const std::string FeedTemplatePath = "Feed/Feed";

/// Seconds the jellyfish's answer to a tap stays before it removes itself.
inline constexpr float JellyfishTapEffectSeconds = 1.5f;
/// Seconds the sparkle under the finger plays (its particle system's duration).
inline constexpr float TapEffectSeconds = 1.0f;

/// Registers the three templates with engine::Resources. Safe to call more than once.
void RegisterEffectTemplates();

}  // namespace Aquarium::Content
