/*
 * Turns script text into commands and plays them into Input frame by frame. Parse checks the lines
 * and throws at the first bad one, so a script that loads holds only well-formed commands, sorted
 * by frame. ApplyFrame looks up the commands of one frame and hands them to Apply, which injects
 * the events; a tap, click or key also stores a release that the next frame's call injects. The
 * caller must therefore step through the frame numbers one by one, since a skipped frame is not
 * caught up later.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "engine/core/DebugPanel.h"
#include "engine/core/DecimalText.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/core/Runtime.h"
#include "engine/core/ScopedService.h"
#include "engine/core/Screen.h"

namespace engine {
namespace {

// Carriage return counts as blank, so Windows line ends parse the same. The result is a view into
// the caller's buffer.
std::string_view Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::vector<std::string_view> SplitWords(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word must be the number: "12x" stops at the x and fails, as does a value too large for
// T. By then "12x" has already set out to 12, so use out only after true.
template <class T>
bool ParseNumber(std::string_view word, T& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Being no template, this overload wins for float, so coordinates and wheel amounts go through
// ParseFloat instead of from_chars.
bool ParseNumber(std::string_view word, float& out) {
    std::optional<float> value = ParseFloat(word);
    if (value) out = *value;
    return value.has_value();
}

// A coordinate or a wheel amount: a finite number no larger than `limit` either way. "nan", "inf"
// and 1e38 read as floats, but would leave a scroll list or a pointer unusable for the run.
bool ParseBounded(std::string_view word, float limit, float& out) {
    return ParseNumber(word, out) && std::isfinite(out) && std::fabs(out) <= limit;
}
constexpr float MaxCoordinate = 1.0e6f;  // window pixels; far past any screen
constexpr float MaxScroll = 1000.0f;     // wheel notches in one event

// Only y flips: on a screen 1000 high, window y 900 becomes 100. The height is read at the call,
// so it is that of the frame being applied.
glm::vec2 ToScreen(glm::vec2 window) { return {window.x, static_cast<float>(Screen::Height()) - window.y}; }

}  // namespace

InputScript InputScript::Parse(std::string_view text, std::string sourceName) {
    InputScript script;
    script._source = std::move(sourceName);
    int lineNo = 0;
    size_t pos = 0;
    // The last line sets pos to size + 1, which ends the loop: three bytes with a newline in the
    // middle give pos 0, 2, 4.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;

        std::string_view line = raw;
        // The cut applies anywhere in the line, even inside a name: "click Shop#2" looks for Shop.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;

        // Throws on every call, so the code after a failed check can index words without testing
        // again.
        auto fail = [&](const std::string& why) {
            constexpr size_t Shown = 120;  // of the line, so a runaway line does not flood the log
            std::string_view shown = Trim(raw);
            std::string more = shown.size() > Shown ? "..." : "";
            shown = shown.substr(0, Shown);
            const std::string reason = why.size() > 2 * Shown ? why.substr(0, 2 * Shown) + "..." : why;
            throw InputScriptError(Printable(script._source + " line " + std::to_string(lineNo) + ": " + reason +
                                             ": \"" + std::string(shown) + more + "\""));
        };
        auto words = SplitWords(line);
        Command c;
        c.line = lineNo;
        if (!ParseNumber(words[0], c.frame) || c.frame < 0) fail("the frame must be a whole number >= 0");
        if (words.size() < 2) fail("missing action after the frame");
        std::string_view action = words[1];
        size_t argc = words.size() - 2;
        auto needPosition = [&] {
            if (argc != 2) fail("\"" + std::string(action) + "\" takes X Y");
            if (!ParseBounded(words[2], MaxCoordinate, c.position.x) ||
                !ParseBounded(words[3], MaxCoordinate, c.position.y))
                fail("X and Y must be finite numbers from -1000000 to 1000000");
        };
        if (action == "down") {
            c.action = Action::Down;
            needPosition();
        } else if (action == "up") {
            c.action = Action::Up;
            needPosition();
        } else if (action == "move") {
            c.action = Action::Move;
            needPosition();
        } else if (action == "tap") {
            c.action = Action::Tap;
            needPosition();
        } else if (action == "click") {
            c.action = Action::Click;
            if (argc == 0) fail("\"click\" takes the name of a UI object");
            // The name is the rest of the line, so object names with spaces work.
            c.name = std::string(Trim(line.substr(static_cast<size_t>(words[2].data() - line.data()))));
        } else if (action == "debug") {
            c.action = Action::Debug;
            if (argc == 0) fail("\"debug\" takes the name of a debug panel operation");
            // SplitWords returns views into line, so the pointer difference is the offset of the
            // name. For "30 debug Money +10000" it is 9, which gives "Money +10000" with its inner
            // spacing kept.
            c.name = std::string(Trim(line.substr(static_cast<size_t>(words[2].data() - line.data()))));
        } else if (action == "key") {
            c.action = Action::Key;
            if (argc != 1) fail("\"key\" takes one key name");
            c.key = Input::KeyFromName(words[2]);
            if (c.key == Key::None) fail("unknown key \"" + std::string(words[2]) + "\"");
        } else if (action == "scroll") {
            c.action = Action::Scroll;
            if (argc != 1 || !ParseNumber(words[2], c.amount)) fail("\"scroll\" takes one number");
            if (!ParseBounded(words[2], MaxScroll, c.amount))
                fail("\"scroll\" takes a finite number of notches from -1000 to 1000");
        } else {
            fail("unknown action \"" + std::string(action) + "\" (down, up, move, tap, click, key, scroll, debug)");
        }
        script._commands.push_back(std::move(c));
    }
    // The binary search in ApplyFrame needs this order. The sort must be stable, or a "down" and
    // an "up" written for the same frame could swap.
    std::stable_sort(script._commands.begin(), script._commands.end(),
                     [](const Command& a, const Command& b) { return a.frame < b.frame; });
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    const std::string what = "input script " + Printable(path);
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw InputScriptError(what + ": is a directory, not a script file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputScriptError(what + ": cannot be read");
    // Read in chunks up to one byte past the limit: a device never ends, and a file of exactly
    // MaxBytes must still be told from a longer one.
    std::string text;
    char chunk[64 * 1024];
    // gcount also keeps the final short read, which sets the fail bit but still delivers bytes. A
    // file of exactly MaxBytes fills 64 chunks and the next read returns nothing; one more byte
    // would push the size over the limit.
    while (text.size() <= MaxBytes && in.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, static_cast<size_t>(in.gcount()));
    // Reaching the end of the file sets the fail bit too, so bad() is what tells a read error from
    // a normal end.
    if (in.bad()) throw InputScriptError(what + ": cannot be read");
    if (text.size() > MaxBytes)
        throw InputScriptError(what + ": is larger than " + std::to_string(MaxBytes / (1024 * 1024)) +
                               " MiB; a script is a text file of lines \"<frame> <action> [args]\"");
    return Parse(text, path);
}

// Call it once per frame: releases are erased after use, but commands stay in the list and a
// second call would inject them again.
void InputScript::ApplyFrame(long long frame) {
    // Releases scheduled by earlier frames come first, so "tap" then "down" on the next frame works.
    auto [rb, re] = _releases.equal_range(frame);
    for (auto it = rb; it != re; ++it) {
        if (it->second.isKey)
            Input::InjectKeyUp(it->second.key);
        else
            Input::InjectPointerUp(it->second.screenPosition.x, it->second.screenPosition.y);
    }
    _releases.erase(rb, re);

    // With commands on frames 12, 13, 14 and 20, frame 13 starts at the second and stops at the
    // third; frame 15 lands on 20 and applies nothing.
    auto lo = std::lower_bound(_commands.begin(), _commands.end(), frame,
                               [](const Command& c, long long f) { return c.frame < f; });
    for (auto it = lo; it != _commands.end() && it->frame == frame; ++it) Apply(*it);
}

void InputScript::Apply(const Command& c) {
    glm::vec2 p = ToScreen(c.position);
    switch (c.action) {
        case Action::Down:
            Input::InjectPointerDown(p.x, p.y);
            break;
        case Action::Up:
            Input::InjectPointerUp(p.x, p.y);
            break;
        case Action::Move:
            Input::InjectPointerMove(p.x, p.y);
            break;
        case Action::Tap:
            Input::InjectPointerDown(p.x, p.y);
            // The converted point is stored, so the release lands on the pressed spot even if the
            // screen height changes in between.
            _releases.emplace(c.frame + 1, Release{false, p, Key::None});
            break;
        case Action::Click: {
            // The locator answers in screen pixels, so ToScreen is not applied. Without a locator,
            // or without a match, centre stays empty.
            std::optional<glm::vec2> centre;
            if (const ElementLocator locate = InstalledValue<ElementLocator>::Get()) centre = locate(c.name);
            if (!centre) {
                Log::Error(_source + " line " + std::to_string(c.line) + ": no active UI element named \"" + c.name +
                           "\" on frame " + std::to_string(c.frame));
                // No press was injected, so no release may be scheduled.
                return;
            }
            Input::InjectPointerDown(centre->x, centre->y);
            _releases.emplace(c.frame + 1, Release{false, *centre, Key::None});
            break;
        }
        case Action::Key:
            Input::InjectKeyDown(c.key);
            _releases.emplace(c.frame + 1, Release{true, {}, c.key});
            break;
        case Action::Scroll:
            Input::InjectScroll(c.amount);
            break;
        case Action::Debug:
            if (DebugPanel* panel = Runtime::CurrentService<DebugPanel>(); !panel || !panel->Press(c.name))
                Log::Error(_source + " line " + std::to_string(c.line) + ": no debug operation named \"" + c.name +
                           "\" on frame " + std::to_string(c.frame));
            break;
    }
}

long long InputScript::LastFrame() const {
    long long last = -1;
    // The list's last command is not enough: with "20 tap" followed by "20 up" it gives 20, while
    // the tap's release makes the answer 21. Frames are never negative, so -1 can only mean an
    // empty script.
    for (auto& c : _commands) {
        bool releasesLater = c.action == Action::Tap || c.action == Action::Click || c.action == Action::Key;
        last = std::max(last, c.frame + (releasesLater ? 1 : 0));
    }
    return last;
}

// Apply fetches the locator anew for each click, so one installed after the script was parsed
// still serves it.
void InputScript::SetElementLocator(ElementLocator locator) {
    InstalledValue<ElementLocator>::Exchange(std::move(locator));
}

}  // namespace engine
