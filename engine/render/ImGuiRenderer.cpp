/*
 * Turns one frame of ImGui output into a single draw list for the current render device. Init has
 * to succeed first: it creates the geometry and the font texture and hands the texture's id to
 * ImGui, and Draw later compares that id with the one in each command. Draw gathers the vertices
 * and indices of all ImGui lists in two member vectors while it records one draw per visible
 * command, then uploads both and submits.
 */
#include "engine/render/ImGuiRenderer.h"

#include <imgui.h>

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/ShaderSources.h"

namespace engine {
namespace {

// ImGui packs a colour into 32 bits at shifts fixed by its build configuration, so its macros pick
// out the channels. A byte of 255 becomes 1.0 and 128 about 0.502.
glm::vec4 Unpack(ImU32 c) {
    return glm::vec4(
               static_cast<float>((c >> IM_COL32_R_SHIFT) & 0xFF), static_cast<float>((c >> IM_COL32_G_SHIFT) & 0xFF),
               static_cast<float>((c >> IM_COL32_B_SHIFT) & 0xFF), static_cast<float>((c >> IM_COL32_A_SHIFT) & 0xFF)) /
           255.0f;
}

}  // namespace

ImGuiRenderer::~ImGuiRenderer() { Shutdown(); }

bool ImGuiRenderer::Init() {
    Shutdown();
    RenderDevice& device = RenderDevice::Current();
    if (!device.HasContext()) return false;
    // Tested before anything is created, so a failed build leaves no new objects to free.
    if (ShaderLibrary::Get().Program(ShaderSources::Ui).Empty()) {
        Log::Error("debug panel: the UI program does not build");
        return false;
    }
    _geometry = device.CreateGeometry();

    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // ImGui builds the atlas here if it has to and keeps ownership of the pixels; they are only
    // read for the upload.
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    const TextureLevel level{width, height, pixels};
    _font = device.UploadTexture({}, TextureDesc{TextureFilter::Bilinear, TextureWrap::Clamp}, &level, 1);
    ImGui::GetIO().Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(_font.id)));
    return true;
}

void ImGuiRenderer::Shutdown() {
    // Objects of a context that is gone went with it (the device knows their generation).
    RenderDevice& device = RenderDevice::Current();
    device.Destroy(_font);
    device.Destroy(_geometry);
}

void ImGuiRenderer::Draw(const ImDrawData& data) {
    const float scaleX = data.FramebufferScale.x, scaleY = data.FramebufferScale.y;
    const int fbWidth = static_cast<int>(data.DisplaySize.x * scaleX);
    const int fbHeight = static_cast<int>(data.DisplaySize.y * scaleY);
    RenderDevice& device = RenderDevice::Current();
    // A minimised window can report a zero size, and geometry from a lost context is no longer
    // live; both end the call here.
    if (!device.IsLive(_geometry) || fbWidth <= 0 || fbHeight <= 0 || data.CmdListsCount == 0) return;
    const ProgramHandle program = ShaderLibrary::Get().Program(ShaderSources::Ui);
    if (program.Empty()) return;

    const float l = data.DisplayPos.x, t = data.DisplayPos.y;
    const auto fontId = static_cast<std::intptr_t>(_font.id);
    _list.Reset();
    _vertices.clear();
    _indices.clear();
    _list.Viewport(0, 0, fbWidth, fbHeight);
    RenderState state;
    state.blend = BlendFunc::Over;
    state.scissor = true;
    bool uniformsSet = false;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        // ImGui numbers the vertices of each list from 0, but here the lists share one buffer. If
        // the first list has 100 vertices, index 5 of the second becomes 105 (with a VtxOffset of
        // 0).
        const auto base = static_cast<uint32_t>(_vertices.size());
        for (const ImDrawVert& v : list->VtxBuffer) {
            Vertex& out = _vertices.emplace_back();
            // ImGui's y grows downwards, so it is flipped. With the display at 0, a scale of 2 and
            // a framebuffer 600 high, y = 50 becomes 600 - 100 = 500.
            out.position = {(v.pos.x - l) * scaleX, static_cast<float>(fbHeight) - (v.pos.y - t) * scaleY, 0.0f};
            out.uv = {v.uv.x, v.uv.y};
            out.color = Unpack(v.col);
        }
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) continue;  // the panel adds none
            const float x0 = (cmd.ClipRect.x - l) * scaleX, y0 = (cmd.ClipRect.y - t) * scaleY;
            const float x1 = (cmd.ClipRect.z - l) * scaleX, y1 = (cmd.ClipRect.w - t) * scaleY;
            if (x1 <= x0 || y1 <= y0 || cmd.ElemCount == 0) continue;
            if (reinterpret_cast<std::intptr_t>(cmd.GetTexID()) != fontId) continue;  // the panel has no images
            // Taken after the skips above, so the ranges of the recorded draws follow each other
            // without gaps.
            const auto first = static_cast<int>(_indices.size());
            for (unsigned i = 0; i < cmd.ElemCount; ++i)
                _indices.push_back(base + cmd.VtxOffset + list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)]);
            // The flip makes the clip's bottom edge y1 the rectangle's origin: at height 600, a
            // clip from 100 to 150 gives y = 450 and height 50.
            state.scissorRect = {static_cast<int>(x0), static_cast<int>(static_cast<float>(fbHeight) - y1),
                                 static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
            _list.Draw(state, program, _geometry, _font, true, first, static_cast<int>(cmd.ElemCount));
            if (!uniformsSet) {  // the program keeps them for the rest of the list
                _list.Set("uScreen", glm::vec2(static_cast<float>(fbWidth), static_cast<float>(fbHeight)));
                _list.Set("uTexture", 0);
                uniformsSet = true;
            }
        }
    }
    if (_list.DrawCount() == 0) return;
    // The recorded draws hold only index ranges, so the data may follow them, but it has to be
    // uploaded before Submit.
    device.UploadVertices(_geometry, _vertices.data(), _vertices.size(), BufferUsage::Stream);
    device.UploadIndices(_geometry, _indices.data(), _indices.size(), BufferUsage::Stream);
    device.Submit(_list);
}

}  // namespace engine
