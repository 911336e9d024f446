#include "game/app/QuitSignals.h"

#include <atomic>

namespace Aquarium::App {
namespace {

// Written from the signal handler: a lock-free atomic is async-signal-safe.
std::atomic<int> requested{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnSignal(int signal) { requested.store(signal); }

}  // namespace

QuitSignals::QuitSignals() {
    requested.store(0);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a read or write under way goes on; the loop sees the flag
    for (int i = 0; i < 3; ++i) sigaction(Signals[i], &action, &_previous[i]);
}

QuitSignals::~QuitSignals() {
    for (int i = 0; i < 3; ++i) sigaction(Signals[i], &_previous[i], nullptr);
}

int QuitSignals::Requested() { return requested.load(); }

}  // namespace Aquarium::App
