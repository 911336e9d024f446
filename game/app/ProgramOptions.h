#pragma once
// The program's command line:
//   ondelle [--data-dir DIR] [--lang ja|en|NAME] [--window WxH] [--headless] [--frames N]
//           [--fixed-dt S] [--seed N] [--now YYYY-MM-DDTHH:MM:SS] [--input FILE] [--screenshot FILE]
//           [--ads test|nofill|instant] [--gl core|es3] [--debug-panel] [--verbose] [-h|--help] [-V|--version]
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/platform/Platform.h"

namespace Aquarium::App {

struct ProgramOptions {
    std::optional<std::string> dataDir;
    std::optional<std::string> lang;
    int windowWidth = 540;
    int windowHeight = 960;
    bool windowGiven = false;  // --window: that size, not the one fitted to the display or remembered
    bool headless = false;
    long long frames = 0;  // 0: run until the player quits
    double fixedDt = 0.0;  // 0: real elapsed time, else MinFixedDt..MaxFixedDt
    static constexpr double MinFixedDt = 1e-6;
    static constexpr double MaxFixedDt = 10.0;
    std::optional<engine::DateTime> now;  // local wall-clock time at start
    std::optional<std::string> inputFile;
    std::optional<std::string> screenshotFile;
    std::optional<std::uint64_t> seed;               // fixes every random stream
    std::optional<std::string> ads;                  // advert simulation: "test", "nofill" or "instant"
    std::optional<engine::GlContextKind> glContext;  // --gl; nothing: as ONDELLE_GL says, else core
    bool debugPanel = false;
    bool verbose = false;  // every log line on the terminal, not only warnings and errors
    bool help = false;
    bool version = false;
};

/// The result of parsing: options, or a one-line error.
struct ParseResult {
    ProgramOptions options;
    std::string error;  // empty on success
    [[nodiscard]] bool Ok() const { return error.empty(); }
};

/// Parses the arguments after the program name.
ParseResult ParseProgramOptions(const std::vector<std::string>& args);
/// The usage text printed by --help and after a bad option.
std::string ProgramUsage();
/// The seed of the run's random streams: --seed, else a fixed one under --fixed-dt (so a scripted
/// run repeats to the byte), else none (seeded from the system).
std::optional<std::uint64_t> EffectiveSeed(const ProgramOptions& options);
/// With --fixed-dt and no --now the clock starts at this local time, not at the system's.
engine::DateTime FixedRunStart();
/// The data folder: --data-dir, else $XDG_DATA_HOME/ondelle, else ~/.local/share/ondelle.
std::string ResolveDataDir(const ProgramOptions& options);

}  // namespace Aquarium::App
