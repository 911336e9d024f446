#pragma once
// The three jellyfish species as instantiable templates ("Jellyfish/Jellyfish1".."3"), plus the
// target marker each jellyfish carries. Meshes and materials are built once per species and
// shared by every instance.
#include <string>

namespace Aquarium::Content {

inline const std::string JellyfishTemplateFolder = "Jellyfish/";
inline const std::string JellyfishTargetMarkerTemplatePath = "Jellyfish/TargetMarker";

/// Registers "Jellyfish/Jellyfish1", "Jellyfish/Jellyfish2", "Jellyfish/Jellyfish3" and the
/// target marker with engine::Resources. Safe to call more than once.
void RegisterJellyfishTemplates();

}  // namespace Aquarium::Content
