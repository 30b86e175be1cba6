#include "engine/platform/Haptics.h"

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// Browsers without the vibration call (iOS Safari, desktops) simply get nothing; one that refuses
// (no user gesture yet) returns false, which is no error. Kept out of clang-format, which would
// split JavaScript operators.
// clang-format off
EM_JS(void, carpark_navigator_vibrate, (int milliseconds), {
    if (typeof navigator == "object" && navigator && typeof navigator.vibrate == "function") {
        try { navigator.vibrate(milliseconds); } catch (e) {}
    }
});
// clang-format on
#endif

namespace engine {
namespace {
// Counted per thread, beside the thread's world.
thread_local int g_requests = 0;
thread_local int g_lastMilliseconds = 0;
}  // namespace

void Haptics::Vibrate(int milliseconds) {
    if (milliseconds <= 0)
        return;
    milliseconds = std::min(milliseconds, MAX_MILLISECONDS);
    ++g_requests;
    g_lastMilliseconds = milliseconds;
#ifdef __EMSCRIPTEN__
    carpark_navigator_vibrate(milliseconds);
#endif
}

int Haptics::requestCount() {
    return g_requests;
}

int Haptics::lastMilliseconds() {
    return g_lastMilliseconds;
}

void Haptics::ResetRecord() {
    g_requests = 0;
    g_lastMilliseconds = 0;
}

}  // namespace engine
