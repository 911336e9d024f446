/*
 * Turns the command line into a ProgramOptions value and works out the settings that depend on it:
 * the random seed, the fixed start time and the data folder. Parsing looks each name up in one of
 * two tables, one for options with a value and one for plain switches, and stops at the first
 * error. The functions after the parser take the finished options and supply a fallback where an
 * option was not given.
 */
#include "game/app/ProgramOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>

namespace Aquarium::App {
namespace {

// The whole text must be a number: "12x" parses as 12 but leaves end before the "x" and fails.
// from_chars also refuses an empty text, leading spaces, a plus sign and a value too large for
// long long.
bool ParseInt(const std::string& text, long long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseDouble(const std::string& text, double& out) {
    // For an empty text strtod leaves end at the start, which is also the end of the text, so the
    // check below would take it for a complete number.
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // strtod accepts "inf" and "nan" and turns an overflow such as 1e999 into infinity; isfinite
    // refuses all three.
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// Saved times are int32 UTC seconds since 1970.
bool FitsSavedTime(engine::DateTime local) {
    const engine::DateTime epoch(1970, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc);
    // The local time is converted to UTC before the subtraction, so whether a time near either
    // limit fits depends on the machine's time zone.
    const long long seconds = (local.ToUniversalTime() - epoch).Ticks() / engine::TimeSpan::TicksPerSecond;
    return seconds >= 0 && seconds <= std::numeric_limits<std::int32_t>::max();
}

// Accepts 1 to 32 letters, digits, hyphens and underscores, so "pt_BR" passes while "en_US.UTF-8"
// fails on its dot. The cast is needed because isalnum is undefined for a negative char, which a
// byte of a non-ASCII letter can be.
bool ValidLanguage(const std::string& lang) {
    if (lang.empty() || lang.size() > 32) return false;
    for (char c : lang)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

}  // namespace

// This text is kept by hand: an option added to the tables of ParseProgramOptions, or a changed
// limit or default, does not appear here by itself.
std::string ProgramUsage() {
    return "usage: ondelle [--data-dir DIR] [--lang ja|en|NAME] [--window WxH] [--headless] [--frames N]\n"
           "               [--fixed-dt S] [--seed N] [--now YYYY-MM-DDTHH:MM:SS] [--input FILE] [--screenshot FILE]\n"
           "               [--ads test|nofill|instant] [--gl core|es3] [--debug-panel] [--verbose] [-h|--help]\n"
           "               [-V|--version]\n"
           "A jellyfish aquarium to keep and look at.\n"
           "\n"
           "Options:\n"
           "  --data-dir DIR     where the save file and preferences live (default $XDG_DATA_HOME/ondelle)\n"
           "  --lang LANG        text language (ja, en, or a system language name)\n"
           "  --window WxH       window size in pixels (default: fitted to the screen, then as last left)\n"
           "  --headless         no window and no sound device\n"
           "  --frames N         run N frames, then quit normally\n"
           "  --fixed-dt S       every frame advances game time and the clock by S seconds\n"
           "  --seed N           fix every random stream (a fixed step alone uses a fixed seed)\n"
           "  --now TIME         the local wall-clock time at start\n"
           "  --input FILE       replay an input script (lines: <frame> <action> [args])\n"
           "  --screenshot FILE  write a PNG of the last frame\n"
           "  --ads MODE         simulated adverts: test, nofill or instant\n"
           "  --gl KIND          the OpenGL context: core (3.3, the default) or es3 (ES 3.0, as in browsers\n"
           "                     and on phones)\n"
           "  --debug-panel      show the testers' options panel (F12 opens and closes it)\n"
           "  --verbose          show every log line on the terminal, not only warnings and errors\n"
           "  -h, --help         show this help and quit\n"
           "  -V, --version      show the version and quit\n"
           "\n"
           "Keys:\n"
           "  Ctrl+Q             quit\n"
           "  F11, Alt+Enter     fullscreen on and off\n"
           "  M                  sound off and on\n"
           "  Esc                close the top-most dialog or screen\n"
           "  Tab, Shift+Tab     move between buttons (also the arrow keys); Return or Space presses\n"
           "\n"
           "Files (in the data folder):\n"
           "  save.db            the aquarium: jellyfish, money, hearts\n"
           "  prefs.db           volumes, window, sleep timer, reduced motion\n"
           "  ondelle.log        this run's log (ondelle.1.log .. ondelle.3.log: the runs before)\n"
           "  Move the folder away to start afresh.\n"
           "\n"
           "Environment:\n"
           "  XDG_DATA_HOME      parent of the data folder (default ~/.local/share)\n"
           "  LC_ALL, LC_MESSAGES, LANG  the text language when --lang is not given\n"
           "  GDK_SCALE          the desktop scale of the window on X11 (else Xft.dpi)\n"
           "  ONDELLE_ASSET_DIR  where the game's data files are read from\n"
           "  ONDELLE_HOUSE_AD_URL  the server the house adverts are asked for\n"
           "  ONDELLE_GL         core or es3: the OpenGL context when --gl is not given\n"
           "  SDL_VIDEODRIVER, SDL_AUDIODRIVER  the window and sound systems SDL uses\n"
           "\n"
           "Report bugs to the project's issue tracker, with ondelle.log attached.\n";
}

// Reads the arguments once from left to right. When an option with a value is repeated, the last
// one wins. On an error the result holds the options read so far together with the message, so
// callers have to check Ok() before using them.
ParseResult ParseProgramOptions(const std::vector<std::string>& args) {
    ParseResult r;
    // The handlers and the flag pointers below write into r.options through this reference, so
    // both tables are valid only inside this call.
    ProgramOptions& o = r.options;
    using Handler = std::function<std::string(const std::string&)>;  // returns an error or ""
    // Each handler checks its text, stores the value and returns an empty string, or returns the
    // message that ends the parse.
    const std::map<std::string, Handler> withValue = {
        {"--data-dir",
         [&](const std::string& v) { return v.empty() ? "--data-dir needs a folder" : (o.dataDir = v, ""); }},
        {"--lang",
         [&](const std::string& v) {
             // The comma expression stores the value first and then yields the empty string that
             // means success.
             return ValidLanguage(v) ? (o.lang = v, "") : "--lang: not a language name: " + v;
         }},
        {"--window",
         [&](const std::string& v) -> std::string {
             auto x = v.find('x');
             long long w = 0, h = 0;
             // "1280x720" splits at the first "x" into 1280 and 720; in "1280x720x2" the second
             // part is "720x2", which ParseInt refuses. The numbers are held as long long so that
             // a huge size fails the range check here instead of being cut down by the cast to
             // int.
             if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 64 ||
                 h < 64 || w > 8192 || h > 8192)
                 return "--window: expected WxH between 64 and 8192, got " + v;
             o.windowWidth = static_cast<int>(w);
             o.windowGiven = true;
             o.windowHeight = static_cast<int>(h);
             return "";
         }},
        {"--frames",
         [&](const std::string& v) -> std::string {
             // Zero is refused because in ProgramOptions it already means running until the player
             // quits.
             if (!ParseInt(v, o.frames) || o.frames <= 0) return "--frames: expected a positive whole number, got " + v;
             return "";
         }},
        {"--fixed-dt",
         [&](const std::string& v) -> std::string {
             // Below a microsecond a float step rounds to nothing and the run stops being repeatable.
             if (!ParseDouble(v, o.fixedDt) || o.fixedDt < ProgramOptions::MinFixedDt ||
                 o.fixedDt > ProgramOptions::MaxFixedDt)
                 return "--fixed-dt: expected seconds from 0.000001 to 10, got " + v;
             return "";
         }},
        {"--now",
         [&](const std::string& v) -> std::string {
             o.now = engine::DateTime::FromIso(v, engine::DateTimeKind::Local);
             if (!o.now) return "--now: expected YYYY-MM-DDTHH:MM:SS, got " + v;
             if (!FitsSavedTime(*o.now))
                 return "--now: saved times run from 1970-01-01 to 2038-01-19 03:14:07 UTC, got " + v;
             return "";
         }},
        {"--seed",
         [&](const std::string& v) -> std::string {
             std::uint64_t seed = 0;
             // Parsed as unsigned rather than with ParseInt, whose long long would end at
             // 9223372036854775807, half the range of a seed. A minus sign is refused for an
             // unsigned type.
             auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
             if (v.empty() || ec != std::errc() || end != v.data() + v.size())
                 return "--seed: expected a whole number from 0 to 18446744073709551615, got " + v;
             o.seed = seed;
             return "";
         }},
        {"--ads",
         [&](const std::string& v) -> std::string {
             if (v != "test" && v != "nofill" && v != "instant")
                 return "--ads: expected test, nofill or instant, got " + v;
             o.ads = v;
             return "";
         }},
        {"--gl",
         [&](const std::string& v) -> std::string {
             o.glContext = engine::ParseGlContextKind(v);
             return o.glContext ? "" : "--gl: expected core or es3, got " + v;
         }},
        {"--input", [&](const std::string& v) { return v.empty() ? "--input needs a file" : (o.inputFile = v, ""); }},
        {"--screenshot",
         [&](const std::string& v) { return v.empty() ? "--screenshot needs a file" : (o.screenshotFile = v, ""); }},
    };
    // Switches only set their field to true; showing the help or the version and quitting is left
    // to the caller.
    const std::map<std::string, bool*> flags = {{"--headless", &o.headless},
                                                {"--debug-panel", &o.debugPanel},
                                                {"--help", &o.help},
                                                {"--version", &o.version},
                                                {"--verbose", &o.verbose}};

    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        // The short forms are renamed first, so the tables and the error messages need only the
        // long names.
        if (name == "-h") name = "--help";
        if (name == "-V") name = "--version";
        std::optional<std::string> inlineValue;
        // Only names that begin with "--" are split, and at the first "=", so "--input=a=b" gives
        // the name "--input" and the value "a=b". "--data-dir=" gives an empty value, which is not
        // the same as none: the handler receives it and refuses it, and the next argument is not
        // used up.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (auto f = flags.find(name); f != flags.end()) {
            // Without this check "--headless=false" would switch headless on.
            if (inlineValue) return {o, name + " takes no value"};
            *f->second = true;
            continue;
        }
        auto h = withValue.find(name);
        // Reports the argument as typed, including any "=value" part that was cut from the name.
        if (h == withValue.end()) return {o, "unknown option: " + args[i]};
        // A value after "=" comes first, otherwise the next argument is taken as it stands, even
        // if it begins with a dash: "--seed -5" reaches the seed handler with "-5". The ++i keeps
        // the loop from reading that value again as an option.
        std::string value;
        if (inlineValue)
            value = *inlineValue;
        else if (i + 1 < args.size())
            value = args[++i];
        else
            return {o, name + " needs a value"};
        if (std::string err = h->second(value); !err.empty()) return {o, err};
    }
    return r;
}

// Tests whether a seed was given, not its value, so "--seed 0" counts as a seed.
std::optional<std::uint64_t> EffectiveSeed(const ProgramOptions& options) {
    if (options.seed) return options.seed;
    if (options.fixedDt > 0) return 1;
    return std::nullopt;
}

// Noon is in local time, so a scripted run shows the same hour in every time zone although the UTC
// instant differs.
engine::DateTime FixedRunStart() { return engine::DateTime(2026, 1, 1, 12, 0, 0, 0, engine::DateTimeKind::Local); }

// A folder from the command line is used exactly as given, while XDG_DATA_HOME is only a parent:
// "/data" becomes "/data/ondelle". A variable that is set but empty counts as unset. With neither
// variable the folder is relative to the working directory. The path is only worked out here, not
// created.
std::string ResolveDataDir(const ProgramOptions& options) {
    if (options.dataDir) return *options.dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/ondelle";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/ondelle";
    return "./ondelle-data";
}

}  // namespace Aquarium::App
