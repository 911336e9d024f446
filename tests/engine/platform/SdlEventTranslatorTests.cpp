/*
 * Feeds hand-made SDL events through the translator into the input layer and checks what a game
 * would then read. Translate turns one SDL event into an optional input event; Input::ProcessEvent
 * applies it to the current frame, and Input::NewFrame moves touch phases and key presses on. The
 * order of these calls therefore matters: each NewFrame marks where one frame's events end and the
 * next frame's begin. Some tests look at the translated event directly, without passing it to
 * Input.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlEventTranslator.h"

using engine::Input;
using engine::TouchPhase;

namespace {

class SdlInputTest : public ::testing::Test {
protected:
    // Positions expected below follow from this size: x is scaled or kept within 540, and y is
    // counted up from the bottom of 960.
    void SetUp() override { engine::Screen::SetSize(540, 960); }
    // Events that translate to nothing are dropped here, so a test can feed an ignored event and
    // check that the input state did not change.
    static void Feed(const SDL_Event& e) {
        if (auto input = engine::SdlEventTranslator::Translate(e)) Input::ProcessEvent(*input);
    }
    engine::Runtime rt;
};

TEST_F(SdlInputTest, MouseEventsUseBottomLeftOriginAndIgnoreTouchCopies) {
    Input::NewFrame();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 40;
    e.button.y = 60;  // from the top
    Feed(e);
    ASSERT_EQ(Input::TouchCount(), 1);
    // SDL counts y from the top, so 60 becomes 960 - 60 = 900.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(40, 900));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(40, 900));

    SDL_Event copy = e;  // what SDL makes of a finger: must not become a second touch
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.x = 300;
    Feed(copy);
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::MousePosition(), glm::vec2(40, 900));

    e.type = SDL_MOUSEBUTTONUP;
    Feed(e);
    // The release waits until the next frame; otherwise a tap shorter than one frame would never
    // be seen as Began.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began) << "released in the frame it began";
    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, FingersBecomeTouchesAndTheFirstDrivesTheMouse) {
    Input::NewFrame();
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7001;
    // SDL gives finger positions as fractions of the window: 0.5 * 540 = 270 across, and (1 -
    // 0.25) * 960 = 720 up from the bottom.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    Feed(e);
    SDL_Event second = e;
    second.tfinger.fingerId = 7002;
    second.tfinger.x = 0.1f;
    Feed(second);

    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(270, 720));
    // SDL's own ids, 7001 and 7002, are replaced by small ones handed out in order of arrival.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(270, 720)) << "the second finger does not move the mouse";

    Input::NewFrame();
    // The event still carries finger 7001, so only the first touch ends. It began in an earlier
    // frame, so Ended shows at once, unlike the mouse release within one frame.
    e.type = SDL_FINGERUP;
    Feed(e);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    Input::NewFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    // The remaining finger moves to index 0 but keeps id 1, so a touch must be followed by its
    // fingerId and not by its index.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(SdlInputTest, BackgroundCancelsTouches) {
    Input::NewFrame();
    // The press is put straight into Input and aged by one frame, so the cancel meets a touch that
    // is already held.
    Input::InjectPointerDown(1, 1);
    Input::NewFrame();
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    Feed(e);
    // Canceled stays readable for the rest of this frame, and the touch is removed by the next
    // NewFrame.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(Input::GetMouseButton(0));
    Input::NewFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(SdlInputTest, KeysAndWheelTranslateAndOtherEventsAreNotInput) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LSHIFT;
    auto k = engine::SdlEventTranslator::Translate(key);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->type, engine::InputEvent::Type::KeyDown);
    EXPECT_EQ(k->key, engine::Key::LeftShift);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 2.0f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    auto w = engine::SdlEventTranslator::Translate(wheel);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->amount, -2.0f) << "a flipped wheel turns the other way";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // An empty result means "not input"; a quit is the platform's event loop's business.
    EXPECT_FALSE(engine::SdlEventTranslator::Translate(quit));
    SDL_Event unknown = key;
    unknown.key.keysym.sym = SDLK_CAPSLOCK;
    EXPECT_FALSE(engine::SdlEventTranslator::Translate(unknown)) << "keys the game has no name for";
}

// The modifiers are passed separately because SDL reports them with each key event, whatever other
// events a test has fed.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint16 mod) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// What `xdotool key ctrl+q` sends: all four events land in one frame, so once the frame's events
// are in, Ctrl is no longer held; the chord is told by the modifiers the press of Q came with.
TEST_F(SdlInputTest, AChordPressedAndReleasedWithinOneFrameIsReadFromThePress) {
    using engine::Key;
    using engine::KeyMods;
    Input::NewFrame();
    Feed(KeyEvent(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL));
    Feed(KeyEvent(SDL_KEYDOWN, SDLK_q, KMOD_LCTRL));
    Feed(KeyEvent(SDL_KEYUP, SDLK_q, KMOD_LCTRL));
    Feed(KeyEvent(SDL_KEYUP, SDLK_LCTRL, KMOD_NONE));
    EXPECT_FALSE(Input::GetKey(Key::LeftControl)) << "the held state has forgotten Ctrl";
    EXPECT_TRUE(Input::GetKeyDown(Key::Q, KeyMods::Control));
    // The modifiers must match exactly: a press that came with Ctrl does not count as a plain Q.
    EXPECT_FALSE(Input::GetKeyDown(Key::Q, KeyMods::None));

    Input::NewFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Q, KeyMods::Control)) << "one frame only";
    Feed(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_RALT | KMOD_NUM));  // Num Lock is no modifier of a chord
    EXPECT_TRUE(Input::GetKeyDown(Key::Return, KeyMods::Alt));
    Feed(KeyEvent(SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT));
    // Return was pressed with Alt in this same frame, yet Tab answers to Shift alone: each press
    // keeps its own modifiers.
    EXPECT_TRUE(Input::GetKeyDown(Key::Tab, KeyMods::Shift));
    EXPECT_FALSE(Input::GetKeyDown(Key::Tab, KeyMods::None));
}

}  // namespace
