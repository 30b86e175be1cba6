/*
 * Builds WAV files in memory, as strings of bytes. Wav joins a fmt chunk and a data chunk inside a
 * RIFF header, and tests call the smaller helpers directly to make odd or damaged files. Numbers
 * are written byte by byte, low byte first, so the result does not depend on the host's byte
 * order.
 */
#pragma once
// WAV bytes made in the tests, so no binary file is kept in the tree.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace wav_files {

struct Format {
    uint16_t format = 1;  // PCM
    uint16_t channels = 1;
    uint32_t rate = 1000;
    uint16_t bits = 16;
};

inline void Put16(std::string& s, uint32_t v) {
    s += char(v & 0xff);
    s += char((v >> 8) & 0xff);
}
inline void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xffff);
    Put16(s, v >> 16);
}

inline std::string Chunk(const char* id, const std::string& body) {
    std::string s(id, 4);
    Put32(s, uint32_t(body.size()));
    s += body;
    // Odd bodies get a padding byte that the size field leaves out: "abc" is stored with size 3
    // but takes 4 bytes.
    if (body.size() & 1)
        s += '\0';
    return s;
}

inline std::string FmtBody(const Format& f) {
    std::string s;
    uint16_t block = uint16_t(f.channels * f.bits / 8);
    Put16(s, f.format);
    Put16(s, f.channels);
    Put32(s, f.rate);
    Put32(s, f.rate * block);
    Put16(s, block);
    Put16(s, f.bits);
    return s;
}

// Frame i of channel c holds the sample i * 10 + c.
inline std::string SamplesBody(const Format& f, int frames) {
    std::string s;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < f.channels; ++c)
            Put16(s, uint16_t(int16_t(i * 10 + c)));
    return s;
}

inline std::string Riff(const std::string& chunks) {
    std::string s = "RIFF";
    // The RIFF size counts the four bytes of "WAVE" and the chunks, but not the eight bytes before
    // them.
    Put32(s, uint32_t(4 + chunks.size()));
    return s + "WAVE" + chunks;
}

inline std::string Wav(const Format& f, int frames) {
    return Riff(Chunk("fmt ", FmtBody(f)) + Chunk("data", SamplesBody(f, frames)));
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace wav_files
