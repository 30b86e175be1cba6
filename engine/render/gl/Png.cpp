/*
 * Encodes a frame as a PNG in memory, then hands the bytes to the file system in one atomic write.
 */
#include "engine/render/gl/Png.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

namespace engine {
namespace {
// The encoder's output callback: context is the string that WritePng collects the bytes in.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), size_t(size));
}
}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // Guards the encoder against reading past the pixels: 2 x 2 needs at least 16 bytes. Extra
    // bytes are accepted and ignored.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        Log::Error("no frame to write to " + path);
        return false;
    }
    std::string png;
    if (!stbi_write_png_to_func(Append, &png, width, height, 4, rgba.data(), width * 4)) {
        Log::Error("could not encode " + path);
        return false;
    }
    return FileSystem::WriteFileAtomic(path, png);
}

}  // namespace engine
