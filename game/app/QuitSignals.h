#pragma once
// Termination signals as quit requests. SIGTERM (a shutdown, `kill`), SIGHUP (the terminal
// closed) and SIGINT (Ctrl+C) would otherwise end the process on the spot and lose what the quit
// path saves (the leave time). While a QuitSignals lives, each of them only raises a flag that
// the frame loop reads once a frame (Requested) to quit normally.
#include <csignal>

namespace Aquarium::App {

class QuitSignals {
public:
    /// Installs the handlers; the previous ones come back when this object is destroyed.
    /// Trap: one instance at a time (the flag is process-wide).
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    /// The signal received since installation, or 0.
    [[nodiscard]] static int Requested();

private:
    static constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};
    struct sigaction _previous[3]{};
};

}  // namespace Aquarium::App
