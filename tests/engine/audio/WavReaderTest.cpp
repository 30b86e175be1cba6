// Reading WAV bytes: the formats the game ships, and damaged or foreign files.
#include <gtest/gtest.h>

#include "engine/audio/WavReader.h"
#include "tests/engine/audio/WavFiles.h"

using namespace engine;
using namespace wav_files;

TEST(WavReader, ReadsMonoAndStereoSixteenBitPcm) {
    for (uint16_t channels : {1, 2}) {
        Format f;
        f.channels = channels;
        f.rate = 22050;
        AudioClip clip;
        std::string error;
        ASSERT_TRUE(ReadWav(Wav(f, 441), clip, error)) << error;
        EXPECT_EQ(clip.channels, channels);
        EXPECT_EQ(clip.sampleRate, 22050);
        EXPECT_EQ(clip.frames(), 441u);
        EXPECT_DOUBLE_EQ(clip.length(), 0.02);
        // The last channel of frame 3, which shows that samples stay interleaved: for stereo that
        // is index 7, holding 31.
        EXPECT_EQ(clip.samples[size_t(channels) * 3 + channels - 1], 30 + channels - 1);
    }
}

// The three-byte LIST body is followed by a padding byte. A reader that skipped only the stated
// size would look for the fmt chunk one byte too early.
TEST(WavReader, SkipsOtherChunksIncludingOddSizedOnes) {
    Format f;
    std::string bytes =
        Riff(Chunk("LIST", "abc") + Chunk("fmt ", FmtBody(f)) + Chunk("data", SamplesBody(f, 4)));
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(ReadWav(bytes, clip, error)) << error;
    EXPECT_EQ(clip.samples, (std::vector<int16_t>{0, 10, 20, 30}));
}

TEST(WavReader, RejectsBogusFilesAndLeavesTheClipAsItWas) {
    Format pcm;
    // Starts from the accepted default format and lets a case change one field, so a refusal can
    // be traced to that field.
    auto withFormat = [](auto change) {
        Format f;
        change(f);
        return Riff(Chunk("fmt ", FmtBody(f)) + Chunk("data", SamplesBody(f, 8)));
    };
    std::string valid = Wav(pcm, 8);
    std::string hugeChunk = valid;
    // Offset 16 follows "RIFF", its size, "WAVE" and the "fmt " id, four bytes each.
    hugeChunk.replace(16, 4, "\xff\xff\xff\xff");  // the fmt chunk's size
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "hello, this is not a sound"},
        {"RIFF of another kind", Riff(Chunk("fmt ", FmtBody(pcm))).replace(8, 4, "AVI ")},
        {"truncated in the samples", valid.substr(0, valid.size() - 3)},
        {"truncated in a chunk header", valid.substr(0, 40)},
        {"no fmt chunk", Riff(Chunk("data", SamplesBody(pcm, 8)))},
        {"no data chunk", Riff(Chunk("fmt ", FmtBody(pcm)))},
        {"fmt too short", Riff(Chunk("fmt ", "abcd") + Chunk("data", SamplesBody(pcm, 8)))},
        {"8-bit", withFormat([](Format& f) { f.bits = 8; })},
        {"float samples", withFormat([](Format& f) { f.format = 3; })},
        {"three channels", withFormat([](Format& f) { f.channels = 3; })},
        {"zero sample rate", withFormat([](Format& f) { f.rate = 0; })},
        {"no samples", Riff(Chunk("fmt ", FmtBody(pcm)) + Chunk("data", ""))},
        {"half a frame", Riff(Chunk("fmt ", FmtBody(pcm)) + Chunk("data", "abc"))},
        {"chunk larger than the file", hugeChunk},
    };
    for (const Case& k : cases) {
        AudioClip clip;
        // A marker sample: it must survive a failed read, so ReadWav may not touch the clip before
        // the whole file has been accepted.
        clip.samples = {7};
        std::string error;
        EXPECT_FALSE(ReadWav(k.bytes, clip, error)) << k.what;
        EXPECT_FALSE(error.empty()) << k.what;
        EXPECT_EQ(clip.samples, std::vector<int16_t>{7}) << k.what;
    }
}

// The file is 120 bytes long: 12 of RIFF header, 12 of LIST, 24 of fmt and 72 of data. Prefixes
// that end on a whole frame, such as 116 bytes, must fail too, because the data chunk still states
// 64 bytes.
TEST(WavReader, EveryPrefixOfAFileIsReadOrRejectedCleanly) {
    Format f;
    f.channels = 2;
    std::string bytes =
        Riff(Chunk("LIST", "info") + Chunk("fmt ", FmtBody(f)) + Chunk("data", SamplesBody(f, 16)));
    int read = 0;
    // Runs from the empty prefix up to and including the full length, the one that should succeed.
    for (size_t n = 0; n <= bytes.size(); ++n) {
        AudioClip clip;
        std::string error;
        // Copied so the sanitizer sees a read past the prefix.
        std::string prefix = bytes.substr(0, n);
        if (ReadWav(prefix, clip, error))
            ++read;
    }
    EXPECT_EQ(read, 1) << "only the whole file holds all its samples";
}
