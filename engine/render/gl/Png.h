#pragma once
// PNG files of frames.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes top-to-bottom RGBA rows as a PNG; false, logged, on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
