/*
 * Owns a multisampled framebuffer that is drawn into in place of the window and then copied onto
 * it, which smooths edges. Each frame goes through Prepare, the drawing, and Resolve, the last
 * only if Prepare returned true; on false the caller draws to the window directly. A lasting
 * failure sets failed_, after which Prepare does not try again. All methods that touch GL, the
 * destructor included, need the context to be current.
 */
#include "engine/render/gl/GlFrameTarget.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

GlFrameTarget::~GlFrameTarget() {
    Release();
}

void GlFrameTarget::Release() {
    if (fbo_)
        glDeleteFramebuffers(1, &fbo_);
    // GL ignores the name 0 here, so a partly built or already released target needs no test.
    GLuint buffers[] = {colour_, depth_};
    glDeleteRenderbuffers(2, buffers);
    fbo_ = colour_ = depth_ = 0;
}

bool GlFrameTarget::Prepare(int width, int height, int samples) {
    if (failed_ || width <= 0 || height <= 0)
        return false;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    samples = std::min(samples, int(most));
    // Not recorded as a failure: a later call may ask for more samples.
    if (samples < 2)
        return false;
    if (fbo_ && width == width_ && height == height_ && samples == samples_)
        return true;
    Release();
    // A window with samples of its own is drawn into directly (a copy onto it is not allowed);
    // the copy needs the same colour format as the window's.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint windowSamples = 0;
    // GL_SAMPLES and GL_ALPHA_BITS describe the bound framebuffer, so the window has to be bound
    // for both queries.
    glGetIntegerv(GL_SAMPLES, &windowSamples);
    if (windowSamples > 1) {
        failed_ = true;
        return false;
    }
    GLint alphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, alphaBits ? GL_RGBA8 : GL_RGB8,
                                     width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // The sample count must equal the colour buffer's, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Warning("no multisampled framebuffer; edges are not smoothed");
        Release();
        failed_ = true;
        return false;
    }
    // Stored only on success, for the reuse test above. A newly built target is not left bound.
    width_ = width;
    height_ = height;
    samples_ = samples;
    return true;
}

bool GlFrameTarget::Resolve() {
    if (!fbo_)
        return false;
    // Clear errors left by others, so the check below sees only the copy's (a few at most: a
    // lost context may keep reporting).
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Copying from a multisampled buffer needs equal rectangles on both sides. Depth is not
    // copied, and an enabled scissor test would clip the result.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) {
        Log::Warning(
            "the multisampled frame cannot be copied to the window; edges are not "
            "smoothed");
        Release();
        failed_ = true;
        return false;
    }
    return true;
}

}  // namespace engine
