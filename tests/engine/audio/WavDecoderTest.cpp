/*
 * Builds small WAV files in memory and checks what DecodeWav makes of them. A Wav value describes
 * one file, Build turns it into bytes through the Put helpers, and the tests pass those bytes to
 * DecodeWav. One test compares the decoded samples, channel count and frequency; the other
 * compares the exact error text for input that has to be refused. No file on disk is involved.
 */
#include "engine/audio/WavDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Low byte first, because RIFF numbers are little-endian: 0x1234 is stored as 34 12, whatever the
// byte order of the machine.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v));
    Put16(out, static_cast<uint16_t>(v >> 16));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// The cases fill this by position, so the order of the fields matters. The defaults describe a
// valid mono 16-bit file with no samples, which lets a refusal case change one field and leave the
// rest sound.
struct Wav {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t frequency = 8000;
    uint16_t bits = 16;
    std::vector<uint8_t> data;
    std::vector<uint8_t> extraChunk;  // placed before "fmt ", odd-sized to test padding
    // A negative value means the real size of data is written. Zero or more replaces the size
    // field but not the bytes that follow.
    int64_t dataSizeOverride = -1;
};

// The result is laid out as a 12-byte RIFF header, the optional LIST chunk, the format chunk, then
// the data chunk. Nothing is validated here, so impossible values reach the decoder as given.
std::vector<uint8_t> Build(const Wav& wav) {
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    Put32(out, 0);  // readers must not depend on it
    PutTag(out, "WAVE");
    if (!wav.extraChunk.empty()) {
        PutTag(out, "LIST");
        Put32(out, static_cast<uint32_t>(wav.extraChunk.size()));
        out.insert(out.end(), wav.extraChunk.begin(), wav.extraChunk.end());
        // Chunks start at even offsets. The size field keeps the unpadded length, so for three
        // bytes it says 3 while four are written.
        if (wav.extraChunk.size() % 2) out.push_back(0);
    }
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, wav.format);
    Put16(out, wav.channels);
    Put32(out, wav.frequency);
    Put32(out, wav.frequency * wav.channels * wav.bits / 8);
    Put16(out, static_cast<uint16_t>(wav.channels * wav.bits / 8));
    Put16(out, wav.bits);
    PutTag(out, "data");
    Put32(out, wav.dataSizeOverride >= 0 ? static_cast<uint32_t>(wav.dataSizeOverride)
                                         : static_cast<uint32_t>(wav.data.size()));
    out.insert(out.end(), wav.data.begin(), wav.data.end());
    return out;
}

// Copies the bit pattern of each float into an integer, so that Put32 can write it low byte first.
std::vector<uint8_t> FloatBytes(std::initializer_list<float> values) {
    std::vector<uint8_t> out;
    for (float v : values) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        Put32(out, bits);
    }
    return out;
}

TEST(WavDecoderTest, SampleFormatsBecomeSixteenBitSamples) {
    struct Case {
        std::string name;
        Wav wav;
        std::vector<int16_t> samples;
    };
    // Wider or narrower samples are scaled to 16 bits. An 8-bit 255 gives (255 - 128) * 256 =
    // 32512, and the 24-bit bytes 11 22 33 lose the lowest one and give 0x3322. Floats scale by
    // 32767, so 0.5 is 16383.5, rounded to 16384, and -2 is clamped to -1 and gives -32767. A
    // stereo 16-bit frame takes four bytes, so six bytes hold one whole frame.
    const std::vector<Case> cases = {
        {"16-bit", {1, 1, 8000, 16, {0x00, 0x80, 0xFF, 0x7F, 0x01, 0x00}}, {-32768, 32767, 1}},
        {"8-bit is unsigned around 128", {1, 1, 8000, 8, {0, 128, 255}}, {-32768, 0, 32512}},
        {"24-bit keeps the top two bytes", {1, 1, 8000, 24, {0x11, 0x22, 0x33, 0xFF, 0xFF, 0xFF}}, {0x3322, -1}},
        {"32-bit integer", {1, 1, 8000, 32, {0, 0, 0x00, 0x40}}, {0x4000}},
        {"32-bit float, clamped, NaN silent", {3, 1, 8000, 32, FloatBytes({0.5f, -2.0f, NAN})}, {16384, -32767, 0}},
        {"stereo stays interleaved", {1, 2, 8000, 16, {1, 0, 2, 0, 3, 0, 4, 0}}, {1, 2, 3, 4}},
        {"a partial last frame is dropped", {1, 2, 8000, 16, {1, 0, 2, 0, 3, 0}}, {1, 2}},
        {"odd-sized chunks before the format are skipped with their padding",
         {1, 1, 8000, 16, {5, 0}, {'a', 'b', 'c'}}, {5}},
        {"a data size larger than the file is cut to what is there", {1, 1, 8000, 16, {7, 0}, {}, 1000000}, {7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = DecodeWav(Build(c.wav));
        ASSERT_TRUE(result.Ok()) << result.error;
        EXPECT_EQ(result.data.samples, c.samples);
        EXPECT_EQ(result.data.channels, c.wav.channels);
        EXPECT_EQ(result.data.frequency, static_cast<int>(c.wav.frequency));
    }
}

TEST(WavDecoderTest, RefusesWhatItCannotPlayWithAReason) {
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        std::string reason;
    };
    auto truncatedFormat = Build({});
    // 12 bytes of RIFF header and 8 of chunk header make 20, so the format chunk announces 16
    // bytes and has none.
    truncatedFormat.resize(20);
    Wav compressed;
    compressed.format = 2;
    Wav noChannels;
    noChannels.channels = 0;
    Wav manyChannels;
    manyChannels.channels = 40;
    Wav twelveBits;
    twelveBits.bits = 12;
    Wav noRate;
    noRate.frequency = 0;
    auto noData = Build({});
    // This file has no samples, so its last 8 bytes are the data tag and its size.
    noData.resize(noData.size() - 8);  // drop the data chunk header
    const std::vector<Case> cases = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"not RIFF", std::vector<uint8_t>(64, 'x'), "not a RIFF/WAVE file"},
        {"cut inside the format chunk", truncatedFormat, "bad fmt chunk"},
        {"compressed", Build(compressed), "unsupported sample format"},
        {"no channels", Build(noChannels), "unsupported channel count"},
        {"too many channels", Build(manyChannels), "unsupported channel count"},
        {"twelve bits", Build(twelveBits), "unsupported sample format"},
        {"no sample rate", Build(noRate), "unsupported sample rate"},
        {"no data chunk", noData, "no data chunk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = DecodeWav(c.bytes);
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.error, c.reason);
    }
}

}  // namespace
