/*
 * Finishes a whole clip in place: builds a fade window, removes the offset, applies the window,
 * then scales to the target peak. The gain comes last because the earlier steps change the peak.
 */
#include "tools/soundgen/Master.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

constexpr double FADE_IN_SECONDS = 0.0005;
constexpr double FADE_OUT_SECONDS = 0.005;

}  // namespace

void Finish(std::vector<double>& samples, int rate) {
    if (samples.empty())
        return;
    size_t n = samples.size();
    // The extra 1 keeps the divisor above zero. At 22050 Hz this is 11 + 1 = 12 samples.
    size_t in = std::min(n, size_t(FADE_IN_SECONDS * rate) + 1);
    size_t out = std::min(n, size_t(FADE_OUT_SECONDS * rate) + 1);
    std::vector<double> window(n, 1.0);
    for (size_t i = 0; i < in; ++i)
        window[i] *= double(i) / double(in);
    for (size_t i = 0; i < out; ++i)
        window[n - 1 - i] *= double(i) / double(out);

    // The offset taken off is weighted by the fades, so the faded result has no DC at all.
    double sum = 0, weight = 0;
    for (size_t i = 0; i < n; ++i) {
        sum += samples[i] * window[i];
        weight += window[i];
    }
    // A clip of one or two samples has an all-zero window, hence the guard.
    double offset = weight > 0 ? sum / weight : 0;
    double peak = 0;
    for (size_t i = 0; i < n; ++i) {
        samples[i] = (samples[i] - offset) * window[i];
        peak = std::max(peak, std::abs(samples[i]));
    }
    if (peak > 0) {
        // -3 dBFS is a factor of about 0.708; silence skips this division.
        double gain = std::pow(10, PEAK_DBFS / 20) / peak;
        for (double& x : samples)
            x *= gain;
    }
}

}  // namespace soundgen
