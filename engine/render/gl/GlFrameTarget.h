#pragma once
// A multisampled framebuffer the frame is drawn into and then resolved onto the window's: edges
// are smoothed the same way wherever the window system's own framebuffer has no samples (Mesa under
// a virtual display, some browsers).
#include <cstdint>

namespace engine {

class GlFrameTarget {
public:
    GlFrameTarget() = default;
    ~GlFrameTarget();
    GlFrameTarget(const GlFrameTarget&) = delete;
    GlFrameTarget& operator=(const GlFrameTarget&) = delete;

    // Makes (or remakes, on a new size) the target. False when there is nothing to gain or the
    // driver refuses: then framebuffer() is 0 and the frame goes straight to the window.
    bool Prepare(int width, int height, int samples);
    // The framebuffer to draw into: the target, or 0 for the window's.
    uint32_t framebuffer() const { return fbo_; }
    int samples() const { return fbo_ ? samples_ : 0; }
    // Copies the target onto the window's framebuffer, which is bound afterwards. False (and
    // multisampling given up from then on) when the driver refuses the copy.
    bool Resolve();

private:
    void Release();

    uint32_t fbo_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
    bool failed_ = false;
};

}  // namespace engine
