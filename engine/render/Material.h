#pragma once
// How a surface is shaded: program, colours, main texture with tiling and offset (scrolled for
// the water caustics), emission, blending and the render queue that orders drawing.
// Materials are shared by handle: changing one changes every renderer that uses it; Clone() for a copy.
#include <glm/glm.hpp>
#include <memory>
#include <string_view>

#include "engine/render/ShaderSources.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// The program a material draws with, by the name it is registered under in the ShaderLibrary. The
/// engine's own: Lit (ambient + lights, per vertex), Unlit (colour x texture), Sky (a gradient from the
/// secondary (horizon) colour to the colour (zenith), times an optional panorama texture) and Particle
/// (sprite texture x particle colour). Others belong to their owners (the game's jellyfish tissue).
/// A mesh whose program is unknown or cannot draw a mesh is drawn Unlit.
struct ShaderKind {
    const char* name;  // static storage: a string literal
    bool operator==(const ShaderKind& other) const { return std::string_view(name) == other.name; }
    static const ShaderKind Lit, Unlit, Sky, Particle;
};
inline const ShaderKind ShaderKind::Lit{ShaderSources::Lit};
inline const ShaderKind ShaderKind::Unlit{ShaderSources::Unlit};
inline const ShaderKind ShaderKind::Sky{ShaderSources::Sky};
inline const ShaderKind ShaderKind::Particle{ShaderSources::Particle};

enum class BlendMode { Opaque, Alpha, Additive };

class Material {
public:
    static constexpr int QueueBackground = 1000;
    static constexpr int QueueGeometry = 2000;
    static constexpr int QueueTransparent = 3000;
    /// Queues from here on are drawn back to front without depth writes.
    static constexpr int FirstTransparentQueue = 2500;

    explicit Material(ShaderKind shader = ShaderKind::Lit) : _shader(shader) {
        if (shader == ShaderKind::Particle) {
            _blend = BlendMode::Additive;
            _doubleSided = true;
        }
    }

    [[nodiscard]] ShaderKind Shader() const { return _shader; }
    void SetShader(ShaderKind shader) { _shader = shader; }

    /// Main colour (RGBA 0..1); its alpha scales the opacity of blended materials.
    [[nodiscard]] glm::vec4 Color() const { return _color; }
    void SetColor(const glm::vec4& c) { _color = c; }
    /// Second colour: the horizon of a sky material, the rim (and its opacity) of a jellyfish one.
    [[nodiscard]] glm::vec4 SecondaryColor() const { return _secondaryColor; }
    void SetSecondaryColor(const glm::vec4& c) { _secondaryColor = c; }
    /// Added after lighting, so the surface glows without lights.
    [[nodiscard]] glm::vec3 Emission() const { return _emission; }
    void SetEmission(const glm::vec3& e) { _emission = e; }
    /// Strength of the white highlight of lit materials (0 = matte).
    [[nodiscard]] float Specular() const { return _specular; }
    void SetSpecular(float s) { _specular = s; }

    /// The main texture; nullptr samples as white.
    [[nodiscard]] const std::shared_ptr<Texture2D>& MainTexture() const { return _mainTexture; }
    void SetMainTexture(std::shared_ptr<Texture2D> t) { _mainTexture = std::move(t); }
    /// UV = mesh UV x scale + offset; with a repeating texture a growing offset scrolls the pattern.
    [[nodiscard]] glm::vec2 TextureOffset() const { return _textureOffset; }
    void SetTextureOffset(const glm::vec2& o) { _textureOffset = o; }
    [[nodiscard]] glm::vec2 TextureScale() const { return _textureScale; }
    void SetTextureScale(const glm::vec2& s) { _textureScale = s; }
    /// A second texture with its own tiling and offset, for programs that sample two (two layers
    /// of a pattern in one pass); programs that do not ask for it ignore it.
    [[nodiscard]] const std::shared_ptr<Texture2D>& SecondTexture() const { return _secondTexture; }
    void SetSecondTexture(std::shared_ptr<Texture2D> t) { _secondTexture = std::move(t); }
    [[nodiscard]] glm::vec2 SecondTextureOffset() const { return _secondTextureOffset; }
    void SetSecondTextureOffset(const glm::vec2& o) { _secondTextureOffset = o; }
    [[nodiscard]] glm::vec2 SecondTextureScale() const { return _secondTextureScale; }
    void SetSecondTextureScale(const glm::vec2& s) { _secondTextureScale = s; }

    /// Four numbers of a program's own (uniform uParams), for programs that ask for them.
    [[nodiscard]] glm::vec4 ShaderParams() const { return _shaderParams; }
    void SetShaderParams(const glm::vec4& p) { _shaderParams = p; }

    [[nodiscard]] BlendMode Blend() const { return _blend; }
    void SetBlend(BlendMode b) { _blend = b; }
    /// Draws both faces (thin surfaces such as a jellyfish bell or a tentacle ribbon).
    [[nodiscard]] bool DoubleSided() const { return _doubleSided; }
    void SetDoubleSided(bool d) { _doubleSided = d; }

    /// The explicit queue, or the default for the shader and blend: sky 1000, opaque 2000, blended 3000.
    [[nodiscard]] int RenderQueue() const;
    /// Sets an explicit queue; a negative value returns to the default.
    void SetRenderQueue(int queue) { _renderQueue = queue; }
    [[nodiscard]] bool IsTransparent() const { return RenderQueue() >= FirstTransparentQueue; }

    /// An independent copy with the same settings (the texture stays shared).
    [[nodiscard]] std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

private:
    ShaderKind _shader;
    glm::vec4 _color{1.0f};
    glm::vec4 _secondaryColor{1.0f};
    glm::vec3 _emission{0.0f};
    float _specular = 0.0f;
    std::shared_ptr<Texture2D> _mainTexture;
    glm::vec2 _textureOffset{0.0f};
    glm::vec2 _textureScale{1.0f};
    std::shared_ptr<Texture2D> _secondTexture;
    glm::vec2 _secondTextureOffset{0.0f};
    glm::vec2 _secondTextureScale{1.0f};
    glm::vec4 _shaderParams{0.0f};
    BlendMode _blend = BlendMode::Opaque;
    bool _doubleSided = false;
    int _renderQueue = -1;
};

}  // namespace engine
