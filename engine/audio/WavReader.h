#pragma once
// Reads RIFF/WAVE files of 16-bit PCM, mono or stereo: the format of the game's sound resources.
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

// Fills the format and samples of `clip` from the file's bytes. On bad or truncated bytes it
// returns false with `error` saying why, and leaves `clip` as it was.
bool ReadWav(std::string_view bytes, AudioClip& clip, std::string& error);

}  // namespace engine
