#pragma once
// Writes a sound as a 16-bit PCM mono WAV file, the format the engine reads.
#include <filesystem>
#include <string>
#include <vector>

namespace soundgen {

// Samples in [-1, 1] (clamped). Writes beside `path` and renames, so a failed run leaves no
// half-written file. Returns false with `error` saying why.
bool WriteWav(const std::filesystem::path& path, const std::vector<double>& samples, int rate,
              std::string& error);

}  // namespace soundgen
