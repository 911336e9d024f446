#pragma once
// Every shader text in the tree is written once, without a #version line, in the part of GLSL that
// GLSL 3.30 core and GLSL ES 3.00 share; this is the one place that turns it into the text a context
// compiles. What differs between the two is put in front of the text here:
//   - the version line ("#version 330 core" or "#version 300 es");
//   - for ES, default precisions: highp float and int in both stages (a uniform seen by both stages
//     must have the same precision in each, and ES fragment ints default to mediump), and highp
//     samplers (their default lowp would clamp what a half-float target holds above 2).
// The shared part leaves out what ES lacks: implicit int-to-float conversions, fragment outputs
// without a location when there are several, and #extension lines (they must precede the
// precision statements, so a text that needs one asks for it here). The rendered tests compile
// every shader on both kinds of context.
#include <optional>
#include <string>
#include <string_view>

namespace engine::GlslDialect {

enum class Language { Glsl330Core, GlslEs300 };

/// GLSL ES 3.00 while an ES context is current, GLSL 3.30 core otherwise.
[[nodiscard]] Language ForCurrentContext();

/// The text to compile for `language`: its version line, its default precisions, then `source`.
/// Nothing, and the reason in `error`, when `source` has a #version or #extension line of its own.
[[nodiscard]] std::optional<std::string> Translate(std::string_view source, Language language, std::string& error);

}  // namespace engine::GlslDialect
