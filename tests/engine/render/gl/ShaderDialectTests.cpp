// Shader texts written once: the dialect puts each context's version line and precisions in front
// of a text, refuses a text that brings its own, and what both languages share compiles and links
// on the context the tests run on (they run on both kinds).
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Platform.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlslDialect.h"

using engine::GlslDialect::Language;
using engine::GlslDialect::Translate;

TEST(ShaderDialect, EachLanguageGetsItsVersionLineAndEsItsPrecisionsBeforeTheText) {
    const std::string body = "\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
    struct Case {
        Language language;
        const char* header;
    };
    const Case cases[] = {
        {Language::Glsl330Core, "#version 330 core\n"},
        {Language::GlslEs300,
         "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"}};
    for (const Case& c : cases) {
        std::string error;
        const auto text = Translate(body, c.language, error);
        ASSERT_TRUE(text) << error;
        EXPECT_EQ(*text, c.header + body);
    }
}

TEST(ShaderDialect, ATextWithItsOwnVersionOrExtensionLineIsRefusedNamingTheLine) {
    struct Case {
        const char* text;
        const char* error;  // nullptr: accepted
    };
    const Case cases[] = {
        {"#version 330 core\nvoid main() {}\n", "line 1: a shader text has no #version line"},
        {"\n  #  version 300 es\n", "line 2: a shader text has no #version line"},
        {"void main() {}\n#extension GL_OES_standard_derivatives : enable\n",
         "line 2: a shader text has no #extension line"},
        // Not directives: a word in a comment, another directive, a macro named like one.
        {"// no #version line here\n#define VERSION 2\n#ifdef version\n#endif\n", nullptr},
    };
    for (const Case& c : cases) {
        for (Language language : {Language::Glsl330Core, Language::GlslEs300}) {
            std::string error;
            const auto text = Translate(c.text, language, error);
            if (c.error) {
                EXPECT_FALSE(text) << c.text;
                EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
            } else {
                EXPECT_TRUE(text) << c.text << ": " << error;
            }
        }
    }
}

// What ES is strict about: a default float precision in the fragment stage, an int uniform read by
// both stages (ES fragment ints default to another precision than vertex ones, and a uniform must
// agree in both), integer built-ins, texel fetches and derivatives.
TEST(ShaderDialectGlTest, WhatBothLanguagesShareCompilesAndLinksOnTheCurrentContext) {
    engine::Platform platform;
    engine::PlatformOptions options;
    options.headless = true;
    options.width = 32;
    options.height = 32;
    ASSERT_EQ(platform.Init(options).value_or(""), "");
    const char* vertex = R"(
uniform int uCount;
uniform float uScale;
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p * uScale * float(uCount), 0.0, 1.0);
}
)";
    const char* fragment = R"(
in vec2 vUv;
uniform int uCount;
uniform float uScale;
uniform sampler2D uMainTex;
layout(location = 0) out vec4 fragColor;
void main() {
    ivec2 last = textureSize(uMainTex, 0) - 1;
    vec4 t = texelFetch(uMainTex, clamp(ivec2(vUv * 4.0), ivec2(0), last), 0);
    fragColor = t * uScale * float(uCount) + vec4(dFdx(vUv.x), dFdy(vUv.y), round(vUv.x), 1.0);
}
)";
    engine::GlDevice& device = engine::GlDevice::Get();
    std::string error;
    engine::ProgramHandle program = device.CreateProgram("dialect", vertex, fragment, error);
    EXPECT_FALSE(program.Empty()) << error;
    device.Destroy(program);

    // A text the dialect refuses never reaches the compiler, and says why.
    program = device.CreateProgram("dialect", std::string("#version 330 core\n") + vertex, fragment, error);
    EXPECT_TRUE(program.Empty());
    EXPECT_NE(error.find("no #version line of its own"), std::string::npos) << error;
}
