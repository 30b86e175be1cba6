#pragma once
// Frame time. The clock is advanced by the frame loop; headless runs advance it by a fixed step.
namespace engine {

class FrameClock {
public:
    void Advance(double realSeconds);

    float deltaTime() const { return float(delta_); }
    float unscaledDeltaTime() const { return float(unscaledDelta_); }
    float time() const { return float(time_); }
    double timeAsDouble() const { return time_; }
    float unscaledTime() const { return float(unscaledTime_); }
    double realtimeSinceStartup() const { return realtime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    long long frameCount() const { return frameCount_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

private:
    double delta_ = 0, unscaledDelta_ = 0, time_ = 0, unscaledTime_ = 0, realtime_ = 0;
    float timeScale_ = 1;
    long long frameCount_ = 0;
    int targetFrameRate_ = -1;
};

// The current world's clock, for game code.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static double realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static long long frameCount();
};

struct Application {
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
