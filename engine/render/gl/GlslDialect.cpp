/*
 * Puts a language's header in front of a shared shader text, after a line-by-line scan has refused
 * a text that brings its own version or extension directive.
 */
#include "engine/render/gl/GlslDialect.h"

#include "engine/render/gl/GlContext.h"

namespace engine::GlslDialect {
namespace {

// The directive a line starts with ("version" for "  #  version 330"), or an empty view.
std::string_view Directive(std::string_view line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string_view::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string_view::npos) return {};
    // The name ends at the first character that is neither a lowercase letter nor an underscore,
    // so "version 330" gives "version" and "#" alone gives an empty view.
    size_t end = i;
    while (end < line.size() && ((line[end] >= 'a' && line[end] <= 'z') || line[end] == '_')) ++end;
    return line.substr(i, end - i);
}

}  // namespace

Language ForCurrentContext() { return GlContext::IsEs() ? Language::GlslEs300 : Language::Glsl330Core; }

std::optional<std::string> Translate(std::string_view source, Language language, std::string& error) {
    int lineNumber = 1;
    // On the last line end becomes size() and start size() + 1, which ends the loop; an empty text
    // is read once, as one empty line.
    for (size_t start = 0; start <= source.size(); ++lineNumber) {
        size_t end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        const std::string_view directive = Directive(source.substr(start, end - start));
        if (directive == "version" || directive == "extension") {
            error = "line " + std::to_string(lineNumber) + ": a shader text has no #" + std::string(directive) +
                    " line of its own (the dialect adds what the context needs)";
            return std::nullopt;
        }
        start = end + 1;
    }
    std::string text;
    if (language == Language::GlslEs300)
        text = "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
    else
        text = "#version 330 core\n";
    text += source;
    return text;
}

}  // namespace engine::GlslDialect
