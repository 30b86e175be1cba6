#include "engine/platform/QuitSignal.h"

#include <csignal>

namespace engine {
namespace {

volatile std::sig_atomic_t g_requested = 0;

void OnSignal(int) {
    g_requested = 1;
}

}  // namespace

void QuitSignal::Install() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Kept for repeats: a signal is often sent twice (to the process and to its group), and the
    // second must not cut the save short. SIGKILL still ends a game that hangs.
    action.sa_flags = 0;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool QuitSignal::Requested() {
    return g_requested != 0;
}

void QuitSignal::Clear() {
    g_requested = 0;
}

}  // namespace engine
