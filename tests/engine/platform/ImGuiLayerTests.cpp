// The debug panel on screen: it takes the presses that land on it (running the operation under
// them) and lets every other press through to the world; F12 opens and closes it; it is drawn over
// the frame through the render device.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/DebugPanel.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/ImGuiLayer.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"
#include "tests/support/LogCapture.h"

using engine::Input;

namespace {

// Counts a press once, in the frame where the first touch begins, and leaves out a touch that a
// capturer took, so holding a press adds nothing.
struct LayerWorldProbe : engine::Component {
    int presses = 0;

protected:
    void Update() override {
        if (Input::TouchCount() > 0 && Input::GetTouch(0).phase == engine::TouchPhase::Began &&
            !Input::GetTouch(0).Captured())
            ++presses;
    }
};

class ImGuiLayerTest : public ::testing::Test {
protected:
    // The option is registered and the layer joined to the platform before the first empty frame,
    // so each test starts with one step and one panel frame already run.
    ImGuiLayerTest() {
        engine::Screen::SetSize(540, 960);
        rt.Scenes().CreateScene("Main");
        world = engine::GameObject::Create("World")->AddComponent<LayerWorldProbe>();
        engine::DebugOption press;
        press.name = "Press";
        press.category = "A";
        press.sortOrder = 1;
        press.run = [this] { ++pressed; };
        registration = rt.Service<engine::DebugPanel>().Register({press});
        platform.AddEventCapturer(&layer);
        Frame({});
    }
    // The platform was given a pointer to the layer, and the layer, declared later, is destroyed
    // first; removing it here keeps that pointer from outliving it.
    ~ImGuiLayerTest() override { platform.RemoveEventCapturer(&layer); }

    // One frame as the program runs it: events, the step, then the panel over it.
    void Frame(std::vector<SDL_Event> events) {
        // The input frame is begun before the events are delivered, so what they set belongs to
        // the frame that the step then reads.
        Input::NewFrame();
        for (const SDL_Event& e : events) platform.DeliverEvent(e, rt);
        rt.Step(0.02f);
        layer.Frame(rt, {540, 960}, 0.02f);
    }
    // SDL_Event is a union, so only the member that goes with the type is filled in; the rest
    // stays zero.
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        return e;
    }
    // The pointer is moved first so that the panel has had a frame with it at that spot before the
    // press. Press and release also get a frame each, so both states are seen.
    void Click(int x, int y) {
        Frame({Mouse(SDL_MOUSEMOTION, x, y)});
        Frame({Mouse(SDL_MOUSEBUTTONDOWN, x, y)});
        Frame({Mouse(SDL_MOUSEBUTTONUP, x, y)});
        Frame({});  // the posted operation runs in this step
    }
    engine::DebugPanel& Panel() { return rt.Service<engine::DebugPanel>(); }

    engine::Runtime rt;
    engine::Platform platform;  // not opened: only its event delivery is used
    engine::ImGuiLayer layer;
    engine::Subscription registration;
    LayerWorldProbe* world = nullptr;
    int pressed = 0;
};

// The panel opens at the top left; its first button lies under the first category's header.
constexpr int ButtonX = 40, ButtonY = 97;

TEST_F(ImGuiLayerTest, APressOnTheOpenPanelRunsItsButtonAndDropsNothingInTheWorld) {
    Panel().SetOpen(true);
    // The panel is built in the layer's frame, so it needs one after opening before a press can
    // land on it.
    Frame({});
    Click(ButtonX, ButtonY);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(world->presses, 0) << "the press on the panel is not a touch on the water";

    Click(300, 900);  // below the panel
    EXPECT_EQ(world->presses, 1);
    EXPECT_EQ(pressed, 1);

    Panel().SetOpen(false);
    Frame({});
    Click(ButtonX, ButtonY);
    // The same spot that ran the button now reaches the world, raising the count from 1 to 2 while
    // pressed stays at 1.
    EXPECT_EQ(world->presses, 2) << "a closed panel takes nothing";
    EXPECT_EQ(pressed, 1);
}

TEST_F(ImGuiLayerTest, ADragThatStartsOnThePanelStaysWithIt) {
    Panel().SetOpen(true);
    Frame({});
    Frame({Mouse(SDL_MOUSEMOTION, ButtonX, ButtonY)});
    // The layer is asked directly and no frame runs until the release, so the answers for the move
    // and the release must follow from the press it took. Once released, a new press at the same
    // outside point is let through.
    EXPECT_TRUE(layer.CaptureEvent(Mouse(SDL_MOUSEBUTTONDOWN, ButtonX, ButtonY)));
    EXPECT_TRUE(layer.CaptureEvent(Mouse(SDL_MOUSEMOTION, 300, 900)));
    EXPECT_TRUE(layer.CaptureEvent(Mouse(SDL_MOUSEBUTTONUP, 300, 900))) << "released off the panel";
    EXPECT_FALSE(layer.CaptureEvent(Mouse(SDL_MOUSEBUTTONDOWN, 300, 900)));
    EXPECT_FALSE(layer.CaptureEvent(Mouse(SDL_MOUSEBUTTONUP, 300, 900)));
}

TEST_F(ImGuiLayerTest, F12OpensAndClosesThePanelOnlyWhenTheToggleKeyIsOn) {
    ASSERT_FALSE(Panel().IsOpen());
    EXPECT_FALSE(layer.CaptureEvent(Key(SDL_KEYDOWN, SDLK_F12))) << "a player's F12 is the game's";
    layer.CaptureEvent(Key(SDL_KEYUP, SDLK_F12));
    // A frame is run before looking, so a toggle that takes effect only in a frame would show up
    // too.
    Frame({});
    EXPECT_FALSE(Panel().IsOpen());

    layer.SetToggleKeyEnabled(true);
    EXPECT_TRUE(layer.CaptureEvent(Key(SDL_KEYDOWN, SDLK_F12)));
    EXPECT_TRUE(layer.CaptureEvent(Key(SDL_KEYUP, SDLK_F12)));
    Frame({});
    EXPECT_TRUE(Panel().IsOpen());
    // This time the key goes through the platform's delivery, with down and up in one frame; the
    // pair must toggle once, since a second toggle would leave the panel open.
    Frame({Key(SDL_KEYDOWN, SDLK_F12), Key(SDL_KEYUP, SDLK_F12)});
    EXPECT_FALSE(Panel().IsOpen());
    EXPECT_FALSE(layer.CaptureEvent(Key(SDL_KEYDOWN, SDLK_SPACE))) << "no field is being typed into";
}

}  // namespace

TEST(ImGuiLayerDrawTest, TheOpenPanelIsDrawnOverTheTopOfTheFrameAndNothingElseChanges) {
    constexpr int W = 270, H = 480;
    TestSupport::LogCapture logs;
    engine::Platform platform;
    engine::PlatformOptions options;
    options.headless = true;
    options.width = W;
    options.height = H;
    ASSERT_EQ(platform.Init(options), std::nullopt);
    engine::Runtime rt;
    engine::Screen::SetSize(W, H);
    rt.Scenes().CreateScene("Main");
    // Held until the end of the test; being declared after the platform and the runtime, it is
    // released before either is destroyed.
    engine::Subscription hook = platform.AttachRenderer(rt);
    auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    // With a plain background and nothing else in the scene, two frames differ only where the
    // panel is drawn.
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0.2f, 0.4f, 0.6f, 1});
    engine::ImGuiLayer layer;
    // The pixels are read after the panel is drawn but before Present, because the back buffer's
    // contents are undefined after a swap.
    auto frame = [&] {
        rt.Step(0.02f);
        layer.Frame(rt, {W, H}, 0.02f);
        engine::CapturedImage image = engine::ScreenCapture::ReadFramebuffer();
        platform.Present();
        return image;
    };
    const engine::CapturedImage closed = frame();
    rt.Service<engine::DebugPanel>().SetOpen(true);
    frame();  // the window settles its size on its first frame
    const engine::CapturedImage open = frame();
    ASSERT_EQ(open.rgba.size(), closed.rgba.size());
    ASSERT_FALSE(open.rgba.empty());
    // The panel lies over the top part of the screen, from (8, 8).
    auto changedRows = [&](int fromRow, int toRow) {
        int changed = 0;
        for (int y = fromRow; y < toRow; ++y)
            for (int x = 0; x < W; ++x) {
                // Four bytes a pixel, row after row: x 8, y 8 at width 270 gives (8 * 270 + 8) * 4
                // = 8672.
                const size_t i = (static_cast<size_t>(y) * W + x) * 4;
                // A pixel adds one however many of its colours differ; alpha is not compared.
                changed += open.rgba[i] != closed.rgba[i] || open.rgba[i + 1] != closed.rgba[i + 1] ||
                           open.rgba[i + 2] != closed.rgba[i + 2];
            }
        return changed;
    };
    // At width 270 this asks for more than 254 * 100 = 25400 changed pixels out of the 152 * 270 =
    // 41040 in those rows; the 16 leaves out 8 pixels at each side.
    EXPECT_GT(changedRows(8, 160), (W - 16) * 100) << "the panel covers most of the top";
    EXPECT_EQ(changedRows(0, 4), 0) << "above the panel";
    EXPECT_EQ(changedRows(H - 200, H), 0) << "below the panel";
    EXPECT_FALSE(logs.HasContaining("OpenGL error"));
    EXPECT_FALSE(logs.HasContaining("debug panel"));
}
