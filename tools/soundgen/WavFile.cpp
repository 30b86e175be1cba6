/*
 * Builds the complete WAV image in memory, header then samples, writes it to a ".part" file and
 * renames that to the final path.
 */
#include "tools/soundgen/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace soundgen {

namespace {

// Low byte first, as RIFF requires: 0x1234 becomes 34 12.
void Put16(std::string& s, uint32_t v) {
    s += char(v & 0xff);
    s += char((v >> 8) & 0xff);
}

void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xffff);
    Put16(s, v >> 16);
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, const std::vector<double>& samples, int rate,
              std::string& error) {
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own 8-byte chunk header: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36.
    Put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    Put32(bytes, 16);
    Put16(bytes, 1);  // PCM
    Put16(bytes, 1);  // mono
    Put32(bytes, uint32_t(rate));
    Put32(bytes, uint32_t(rate) * 2);
    Put16(bytes, 2);
    Put16(bytes, 16);
    bytes += "data";
    Put32(bytes, dataBytes);
    for (double x : samples)
        Put16(bytes, uint16_t(int16_t(std::lround(std::clamp(x, -1.0, 1.0) * 32767))));

    std::filesystem::path part = path;
    part += ".part";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out.flush()) {
            error = "cannot write " + part.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) {
        // The message is built before the cleanup, which overwrites ec.
        error = "cannot rename " + part.string() + " to " + path.string() + ": " + ec.message();
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

}  // namespace soundgen
