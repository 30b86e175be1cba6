#pragma once
// The last step of every sound before it ships.
#include <vector>

namespace soundgen {

constexpr double PEAK_DBFS = -3;

// No DC, short fades at both ends (so a clip starts and stops without a click), peak at PEAK_DBFS.
void Finish(std::vector<double>& samples, int rate);

}  // namespace soundgen
