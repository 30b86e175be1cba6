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
#ifndef __EMSCRIPTEN__
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // a second Ctrl-C is not ignored while the save runs
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
#endif
}

bool QuitSignal::Requested() {
    return g_requested != 0;
}

void QuitSignal::Clear() {
    g_requested = 0;
}

}  // namespace engine
