#pragma once
// A runtime with a scene and a 540x960 screen for UI tests, helpers to build widgets and to press
// the pointer frame by frame, and an offscreen GL context for the pixel tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace UiTestSupport {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        rt.Scenes().CreateScene("UiTest");
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
    }

    /// An Image child placed by its centre (reference units from the parent's bottom-left).
    engine::GameObject* MakeImage(const std::string& name, glm::vec2 center, glm::vec2 size,
                                  glm::vec4 color = {1, 1, 1, 1}, engine::GameObject* parent = nullptr) {
        auto* go = engine::GameObject::Create(name, &(parent ? parent : canvas)->GetTransform());
        go->AddComponent<engine::RectTransform>()->Place({0, 0}, {0, 0}, size);
        auto& rt = *go->GetComponent<engine::RectTransform>();
        rt.SetPivot({0.5f, 0.5f});
        rt.SetAnchoredPosition(center);
        go->AddComponent<engine::Image>()->SetColor(color);
        return go;
    }

    void Frame() { rt.Step(1.0f / 60.0f); }
    void Down(float x, float y) {
        engine::Input::NewFrame();
        engine::Input::InjectPointerDown(x, y);
        Frame();
    }
    void Move(float x, float y) {
        engine::Input::NewFrame();
        engine::Input::InjectPointerMove(x, y);
        Frame();
    }
    void Up(float x, float y) {
        engine::Input::NewFrame();
        engine::Input::InjectPointerUp(x, y);
        Frame();
    }
    void Tap(float x, float y) {
        Down(x, y);
        Up(x, y);
    }

    engine::Runtime rt;
    engine::GameObject* canvas = nullptr;
};

/// A headless 540x960 platform window with its GL context, for the pixel tests.
class GlContext {
public:
    /// One context for the whole test program. It is never torn down: the GL driver then stays
    /// loaded, so the leak checker sees the driver's memory as reachable.
    static GlContext& Shared() {
        static auto* context = new GlContext();
        engine::Screen::SetSize(context->_w, context->_h);
        return *context;
    }

    GlContext(int w = 540, int h = 960) : _w(w), _h(h) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::PlatformOptions options;
        options.headless = true;
        options.width = w;
        options.height = h;
        if (auto error = _platform.Init(options)) _error = *error;
        engine::Screen::SetSize(w, h);
    }
    [[nodiscard]] bool Ok() const { return _error.empty(); }
    [[nodiscard]] const std::string& Error() const { return _error; }

    void Clear(float r, float g, float b) {
        engine::DrawList list;
        list.Viewport(0, 0, _w, _h);
        list.Clear(true, {r, g, b, 1}, false);
        engine::RenderDevice::Current().Submit(list);
    }
    /// RGBA rows from the bottom (GL order).
    [[nodiscard]] std::vector<unsigned char> Read() const {
        std::vector<unsigned char> px(static_cast<size_t>(_w) * _h * 4);
        engine::RenderDevice::Current().ReadPixels(0, 0, _w, _h, px.data());
        return px;
    }
    /// One pixel at screen coordinates (origin bottom-left).
    [[nodiscard]] glm::ivec4 At(const std::vector<unsigned char>& px, int x, int y) const {
        size_t i = (static_cast<size_t>(y) * _w + x) * 4;
        return {px[i], px[i + 1], px[i + 2], px[i + 3]};
    }
    [[nodiscard]] int Width() const { return _w; }
    [[nodiscard]] int Height() const { return _h; }

private:
    int _w, _h;
    engine::Platform _platform;
    std::string _error;
};

}  // namespace UiTestSupport
