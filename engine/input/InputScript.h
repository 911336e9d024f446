#pragma once
// A replayable session: a text file of lines "<frame> <action> [args]".
//
//   12 down 270 480        pointer down at window pixel (270, 480), origin at the TOP-left
//   13 move 270 300
//   14 up 270 300
//   20 tap 100 900         down on frame 20, up on frame 21 at the same spot
//   30 click ShopButton    press on frame 30, release on frame 31, at the centre of the top-most
//                          active, interactable UI element whose object is named ShopButton
//                          (found on frame 30); on a slider that sets the value under the centre
//   31 click Product10/PurchaseButton   a PurchaseButton with an ancestor Product10 at any depth
//   40 key LeftShift       key down on frame 40, up on frame 41
//   50 scroll -1           wheel notches (positive away from the user)
//   60 debug Money +10000  presses the debug panel's operation of that name (the rest of the line)
// '#' starts a comment; blank lines are skipped. Window pixels are what a screenshot shows; they
// are turned into screen coordinates (origin bottom-left) with the screen height when applied.
//
// The platform loop calls ApplyFrame(frame) after Input::NewFrame and the frame's real events,
// before Runtime::Step. Lines may come in any order; lines of one frame apply in file order.
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

/// A script that cannot be read or parsed; the message names the source and the line number.
/// Control bytes and bytes that are not UTF-8 show in it as \xNN.
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InputScript {
public:
    /// Finds the centre (screen pixels, origin bottom-left) of the UI element a click names ("B", "A/B").
    using ElementLocator = std::function<std::optional<glm::vec2>(std::string_view name)>;

    enum class Action { Down, Up, Move, Tap, Click, Key, Scroll, Debug };
    struct Command {
        long long frame = 0;
        Action action = Action::Down;
        glm::vec2 position{0.0f};  // window pixels, origin top-left (Down, Up, Move, Tap)
        std::string name;          // Click, Debug
        engine::Key key = engine::Key::None;
        float amount = 0.0f;  // Scroll
        int line = 0;
    };

    /// Parses a script's text; throws InputScriptError naming sourceName and the line.
    static InputScript Parse(std::string_view text, std::string sourceName = "input script");
    /// Reads and parses a file; throws InputScriptError if it cannot be read or parsed, is a
    /// directory or is larger than MaxBytes (a device such as /dev/zero would never end).
    static InputScript Load(const std::string& path);
    static constexpr size_t MaxBytes = 4u * 1024u * 1024u;

    /// Injects the input of this frame (and the releases that earlier taps, clicks and keys scheduled).
    void ApplyFrame(long long frame);
    /// The last frame on which the script does anything (a tap's release included); -1 when empty.
    [[nodiscard]] long long LastFrame() const;
    [[nodiscard]] const std::vector<Command>& Commands() const { return _commands; }

    /// Installed in the live runtime by the UI layer so that "click NAME" can find elements; without
    /// it clicks log an error. Main loop only.
    static void SetElementLocator(ElementLocator locator);

private:
    struct Release {
        bool isKey = false;
        glm::vec2 screenPosition{0.0f};
        engine::Key key = engine::Key::None;
    };
    void Apply(const Command& c);

    std::string _source;
    std::vector<Command> _commands;  // sorted by frame, file order within a frame
    std::multimap<long long, Release> _releases;
};

}  // namespace engine
