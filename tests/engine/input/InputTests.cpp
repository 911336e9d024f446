/*
 * Feeds pointer, wheel and key events into Input and checks what a game would read back in that
 * frame and the next ones. The pattern is NewFrame, then the injected events, then the queries: a
 * press or release shows for one frame, while a held state lasts until its release. Input is
 * called through static functions, but what it holds belongs to the live Runtime, so the fixture
 * makes a new one for each test. The last test manages its runtimes itself to check that nothing
 * carries over.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "tests/support/LogCapture.h"

using engine::Input;
using engine::Key;
using engine::TouchPhase;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Screen::SetSize(540, 960); }
    engine::Runtime rt;
};

TEST_F(InputTest, TouchPhasesFollowTheFingerOverFrames) {
    Input::NewFrame();
    Input::InjectPointerDown(100, 200);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 200));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    // A frame without events: the finger is still down, but the press edge is gone.
    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    Input::NewFrame();
    Input::InjectPointerMove(110, 190);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the new position minus the old: 110 - 100 = 10 and 190 - 200 = -10.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, -10));

    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // The delta belongs to one frame and drops to zero when no further move arrives.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));

    Input::NewFrame();
    Input::InjectPointerUp(110, 190);
    // An ended touch is still listed for its last frame, though the button already counts as
    // released. Only the next NewFrame removes it.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    Input::NewFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, PressAndReleaseInOneFrameStillShowsTheBeginning) {
    Input::NewFrame();
    Input::InjectPointerDown(5, 5);
    Input::InjectPointerUp(5, 5);
    ASSERT_EQ(Input::TouchCount(), 1);
    // One touch has one phase per frame, so Began is shown now and Ended waits for the next frame.
    // The mouse button has separate flags and reports both edges at once.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    Input::NewFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    // No event was injected in this frame; the end was carried over from the previous one.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::NewFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, AxesReportPointerMovementAndWheelScaled) {
    Input::NewFrame();
    // Sets a known starting point in a frame of its own, so that only the next move is measured.
    Input::InjectPointerMove(100, 100);
    Input::NewFrame();
    Input::InjectPointerMove(130, 80);
    Input::InjectScroll(2);
    // Movement and wheel are scaled by 0.1: 130 - 100 = 30 gives 3.0, 80 - 100 = -20 gives -2.0,
    // and 2 wheel steps give 0.2.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(Input::TouchCount(), 0) << "moving without a button is no touch";

    Input::NewFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);

    TestSupport::LogCapture log;
    // An unknown axis reads as zero and is logged by name.
    EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_TRUE(log.HasContaining("Jump"));
}

TEST_F(InputTest, KeysGoDownHoldAndUp) {
    Input::NewFrame();
    Input::InjectKeyDown(Key::LeftShift);
    EXPECT_TRUE(Input::GetKeyDown(Key::LeftShift));
    EXPECT_TRUE(Input::GetKey(Key::LeftShift));
    Input::NewFrame();
    Input::InjectKeyDown(Key::LeftShift);  // auto-repeat
    // A repeated down event for a key already held must not count as a new press.
    EXPECT_FALSE(Input::GetKeyDown(Key::LeftShift));
    EXPECT_TRUE(Input::GetKey(Key::LeftShift));
    Input::NewFrame();
    Input::InjectKeyUp(Key::LeftShift);
    EXPECT_TRUE(Input::GetKeyUp(Key::LeftShift));
    EXPECT_FALSE(Input::GetKey(Key::LeftShift));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
}

TEST_F(InputTest, KeyNames) {
    struct Case {
        const char* name;
        Key key;
    };
    // Lookup ignores case and takes bare letters and digits as well as full names, so "1" means
    // Alpha1. Unknown and empty names give None, the same result as the name "None".
    const Case cases[] = {{"LeftShift", Key::LeftShift},
                          {"leftshift", Key::LeftShift},
                          {"Escape", Key::Escape},
                          {"Space", Key::Space},
                          {"a", Key::A},
                          {"Z", Key::Z},
                          {"1", Key::Alpha1},
                          {"Alpha0", Key::Alpha0},
                          {"F12", Key::F12},
                          {"Shift", Key::None},
                          {"", Key::None},
                          {"None", Key::None}};
    for (const Case& c : cases) EXPECT_EQ(Input::KeyFromName(c.name), c.key) << c.name;
    EXPECT_EQ(Input::KeyName(Key::LeftShift), "LeftShift");
}

// Uses no fixture, since a fixture's runtime would live through the whole test and there could be
// no moment without one.
TEST(InputService, EachRuntimeStartsWithNoFingersDownAndWithoutOneNothingIsHeld) {
    {
        engine::Runtime first;
        Input::InjectPointerDown(10, 10);
        Input::InjectKeyDown(Key::Space);
        ASSERT_EQ(Input::TouchCount(), 1);
    }
    EXPECT_EQ(Input::TouchCount(), 0) << "no runtime: nothing is down";
    // An event sent while no runtime exists is lost, not queued, so the second runtime must not
    // see it either.
    Input::InjectPointerDown(20, 20);  // dropped
    EXPECT_FALSE(Input::GetMouseButton(0));
    engine::Runtime second;
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace
