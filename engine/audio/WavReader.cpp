/*
 * Walks the chunks once, remembering views of the first 'fmt ' and the first 'data' chunk, then
 * checks the format and copies the samples. The clip is written only after the last check, which
 * is how a failed read leaves it untouched.
 */
#include "engine/audio/WavReader.h"

#include <cstdint>

namespace engine {

namespace {

constexpr int MAX_SAMPLE_RATE = 384000;

// Little-endian: bytes 0x34 0x12 give 0x1234. The cast to uint8_t stops a signed char of 0x80 or
// more from widening with its sign. The caller must make sure both bytes exist.
uint32_t U16(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8;
}
uint32_t U32(std::string_view b, size_t at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}

bool Fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

}  // namespace

bool ReadWav(std::string_view bytes, AudioClip& clip, std::string& error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return Fail(error, "not a RIFF/WAVE file");
    std::string_view fmt, data;
    bool haveFmt = false, haveData = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::string_view id = bytes.substr(at, 4);
        uint32_t size = U32(bytes, at + 4);
        at += 8;
        // Compared with the bytes that remain, because `at + size` could wrap where size_t has 32
        // bits. The loop condition keeps the subtraction from going below zero.
        if (size > bytes.size() - at)
            return Fail(error, "chunk '" + std::string(id) + "' runs past the end of the file");
        if (id == "fmt " && !haveFmt) {
            fmt = bytes.substr(at, size);
            haveFmt = true;
        } else if (id == "data" && !haveData) {
            data = bytes.substr(at, size);
            haveData = true;
        }
        // A chunk of 5 bytes moves on by 6. If the final pad byte is absent, `at` passes the end
        // and the loop simply stops.
        at += size + (size & 1);  // chunks are padded to an even size
    }
    if (!haveFmt)
        return Fail(error, "no 'fmt ' chunk");
    if (!haveData)
        return Fail(error, "no 'data' chunk");
    if (fmt.size() < 16)
        return Fail(error, "'fmt ' chunk too short");
    uint32_t format = U16(fmt, 0), channels = U16(fmt, 2), rate = U32(fmt, 4);
    uint32_t blockAlign = U16(fmt, 12), bits = U16(fmt, 14);
    if (format != 1 || bits != 16)
        return Fail(error, "not 16-bit PCM");
    if (channels != 1 && channels != 2)
        return Fail(error, "not mono or stereo");
    if (rate == 0 || rate > MAX_SAMPLE_RATE)
        return Fail(error, "sample rate out of range");
    if (blockAlign != channels * 2)
        return Fail(error, "block size does not match the channels");
    if (data.empty())
        return Fail(error, "no samples");
    if (data.size() % blockAlign != 0)
        return Fail(error, "data is not a whole number of frames");

    clip.channels = int(channels);
    clip.sampleRate = int(rate);
    clip.samples.resize(data.size() / 2);
    // Two bytes per sample, stereo channels interleaved as in the file; 0xFFFF becomes -1.
    for (size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = int16_t(U16(data, 2 * i));
    return true;
}

}  // namespace engine
