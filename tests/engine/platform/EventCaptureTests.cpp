// Consumers of raw events ahead of the game (the debug panel): what they capture reaches neither
// the UI nor the world; what they let pass reaches both as before.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlEventCapturer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using engine::Input;

namespace {

// A stand-in for the debug panel: while open it takes presses and keys, and notes what it saw.
class FakePanel : public engine::SdlEventCapturer {
public:
    bool open = false;
    std::vector<Uint32> seen;
    bool CaptureEvent(const SDL_Event& e) override {
        seen.push_back(e.type);
        const bool pointerOrKey = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                                  e.type == SDL_KEYDOWN || e.type == SDL_MOUSEWHEEL;
        return open && pointerOrKey;
    }
};

// What the world sees: presses of the first touch that nobody captured.
struct WorldProbe : engine::Component {
    int presses = 0;

protected:
    void Update() override {
        if (Input::TouchCount() > 0 && Input::GetTouch(0).phase == engine::TouchPhase::Began &&
            !Input::GetTouch(0).Captured())
            ++presses;
    }
};

class EventCapture : public ::testing::Test {
protected:
    EventCapture() {
        engine::Screen::SetSize(540, 960);
        rt.Scenes().CreateScene("Main");
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        auto* go = engine::GameObject::Create("OkButton", &canvas->GetTransform());
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->Place({0, 0}, {0, 0}, {200, 100});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition({270, 480});
        go->AddComponent<engine::Image>();
        clicks = go->AddComponent<engine::Button>()->OnClick().Subscribe([this](const engine::Unit&) { ++clicked; });
        world = engine::GameObject::Create("World")->AddComponent<WorldProbe>();
        platform.AddEventCapturer(&panel);
        platform.AddEventCapturer(&second);
        rt.Step(0.02f);
    }
    ~EventCapture() override {
        platform.RemoveEventCapturer(&panel);
        platform.RemoveEventCapturer(&second);
    }

    // One frame whose events are these SDL events, delivered as the platform's pump does.
    void Frame(std::vector<SDL_Event> events) {
        Input::NewFrame();
        for (const SDL_Event& e : events) platform.DeliverEvent(e, rt);
        rt.Step(0.02f);
    }
    static SDL_Event Button(Uint32 type, int x, int yFromTop) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = yFromTop;
        return e;
    }
    static SDL_Event KeyDown(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        return e;
    }
    void Click(int x, int y) {
        Frame({Button(SDL_MOUSEBUTTONDOWN, x, y)});
        Frame({Button(SDL_MOUSEBUTTONUP, x, y)});
        Frame({});
    }

    engine::Runtime rt;
    engine::Platform platform;  // not opened: only its event delivery is used
    FakePanel panel, second;
    WorldProbe* world = nullptr;
    int clicked = 0;
    engine::Subscription clicks;
};

TEST_F(EventCapture, WhatThePanelCapturesReachesNeitherTheUiNorTheWorld) {
    panel.open = true;
    Click(270, 480);  // on the button
    EXPECT_EQ(clicked, 0) << "the button under the panel gets nothing";
    Click(270, 100);  // on the water
    EXPECT_EQ(world->presses, 0);
    Frame({KeyDown(SDLK_SPACE)});
    EXPECT_FALSE(Input::GetKeyDown(engine::Key::Space)) << "a key typed into the panel is no game key";
    EXPECT_TRUE(second.seen.empty()) << "a captured event goes no further down the capturers";

    panel.open = false;
    Click(270, 480);
    EXPECT_EQ(clicked, 1);
    Click(270, 100);
    EXPECT_EQ(world->presses, 1);
    Frame({KeyDown(SDLK_SPACE)});
    EXPECT_TRUE(Input::GetKeyDown(engine::Key::Space));
    EXPECT_EQ(second.seen.back(), static_cast<Uint32>(SDL_KEYDOWN)) << "uncaptured events pass every capturer";
}

TEST_F(EventCapture, APressThePanelTookStaysThePanelsUntilReleased) {
    panel.open = true;
    Frame({Button(SDL_MOUSEBUTTONDOWN, 270, 100)});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).capturedBy, engine::InputCapture::Panel);
    EXPECT_TRUE(Input::PointerCaptured()) << "the camera does not orbit with a drag on the panel";
    panel.open = false;  // the panel closes under the held finger
    Frame({});
    EXPECT_EQ(Input::GetTouch(0).capturedBy, engine::InputCapture::Panel);
    Frame({Button(SDL_MOUSEBUTTONUP, 270, 100)});
    EXPECT_EQ(world->presses, 0);
}

}  // namespace
