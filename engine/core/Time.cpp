/*
 * Moves the frame clock forward and passes the static time and frame rate calls on to the clock of
 * the thread's current world, so they need a world to exist.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

void FrameClock::Advance(double realSeconds) {
    if (realSeconds < 0)
        realSeconds = 0;
    unscaledDelta_ = realSeconds;
    // Only game time is scaled: 0.02 real seconds at scale 0.5 add 0.01 here and 0.02 to the other
    // two clocks. Scale 0 halts game time while frames still count.
    delta_ = realSeconds * timeScale_;
    time_ += delta_;
    unscaledTime_ += realSeconds;
    realtime_ += realSeconds;
    ++frameCount_;
}

float Time::deltaTime() {
    return World::Current().clock().deltaTime();
}
float Time::unscaledDeltaTime() {
    return World::Current().clock().unscaledDeltaTime();
}
float Time::time() {
    return World::Current().clock().time();
}
float Time::unscaledTime() {
    return World::Current().clock().unscaledTime();
}
double Time::realtimeSinceStartup() {
    return World::Current().clock().realtimeSinceStartup();
}
float Time::timeScale() {
    return World::Current().clock().timeScale();
}
void Time::SetTimeScale(float scale) {
    World::Current().clock().SetTimeScale(scale);
}
long long Time::frameCount() {
    return World::Current().clock().frameCount();
}

int Application::targetFrameRate() {
    return World::Current().clock().targetFrameRate();
}
void Application::SetTargetFrameRate(int fps) {
    World::Current().clock().SetTargetFrameRate(fps);
}

}  // namespace engine
