/*
 * Decodes a WAV byte buffer into interleaved 16-bit samples. DecodeWav first walks the chunks to
 * collect the format and locate the sample data, then checks that the format is supported, and
 * last runs each sample through ConvertSample. Failures leave through Fail with a reason, before
 * sample storage is allocated.
 */
#include "engine/audio/WavDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatFloat = 3;
constexpr uint16_t FormatExtensible = 0xFFFE;
constexpr int MaxChannels = 8;
constexpr int MaxFrequency = 384000;

// Assembled byte by byte, so little-endian input reads the same whatever the host's byte order,
// and p need not be aligned.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
bool IsTag(const uint8_t* p, std::string_view tag) { return std::memcmp(p, tag.data(), 4) == 0; }

WavDecodeResult Fail(std::string reason) {
    WavDecodeResult result;
    result.error = std::move(reason);
    return result;
}

struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int frequency = 0;
    int bitsPerSample = 0;
};

int16_t ConvertSample(const uint8_t* p, const Format& format) {
    switch (format.bitsPerSample) {
        // 8-bit WAV samples are unsigned with silence at 128: 128 becomes 0, 0 becomes -32768 and
        // 255 becomes 32512.
        case 8: return static_cast<int16_t>((p[0] - 128) << 8);
        case 16: return static_cast<int16_t>(ReadU16(p));
        // Keeps the upper two of the three bytes and drops the lowest.
        case 24: return static_cast<int16_t>(ReadU16(p + 1));
        default: break;
    }
    if (format.tag == FormatFloat) {
        float value;
        const uint32_t bits = ReadU32(p);
        std::memcpy(&value, &bits, sizeof value);
        // Clamping would let NaN through to lround, which has no meaningful result for it, so
        // non-finite samples become silence.
        if (!std::isfinite(value)) return 0;
        return static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
    }
    return static_cast<int16_t>(ReadU32(p) >> 16);
}

}  // namespace

WavDecodeResult DecodeWav(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || !IsTag(bytes.data(), "RIFF") || !IsTag(bytes.data() + 8, "WAVE"))
        return Fail("not a RIFF/WAVE file");

    Format format;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const size_t declared = ReadU32(chunk + 4);
        const size_t available = bytes.size() - pos - 8;
        if (IsTag(chunk, "fmt ")) {
            if (declared < 16 || declared > available) return Fail("bad fmt chunk");
            format.tag = ReadU16(chunk + 8);
            format.channels = ReadU16(chunk + 10);
            // Capped while still unsigned at one above the limit, so a huge rate cannot turn
            // negative in the cast and still fails the range check below.
            format.frequency = static_cast<int>(std::min<uint32_t>(ReadU32(chunk + 12), MaxFrequency + 1));
            format.bitsPerSample = ReadU16(chunk + 22);
            // The extensible layout keeps the real format tag at offset 24 of the chunk body, so
            // at least 26 bytes are needed to read it.
            if (format.tag == FormatExtensible && declared >= 26) format.tag = ReadU16(chunk + 32);
            haveFormat = true;
        } else if (IsTag(chunk, "data")) {
            // Writers that stream often leave the size at 0 or too large: take what is there.
            data = chunk + 8;
            dataSize = std::min(declared, available);
            // The walk ends here, so a fmt chunk counts only when it comes before the data.
            break;
        }
        if (declared > available) break;
        pos += 8 + declared + (declared & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) return Fail("no fmt chunk");
    if (!data) return Fail("no data chunk");
    if (format.channels < 1 || format.channels > MaxChannels) return Fail("unsupported channel count");
    if (format.frequency < 1 || format.frequency > MaxFrequency) return Fail("unsupported sample rate");
    const bool pcm = format.tag == FormatPcm &&
                     (format.bitsPerSample == 8 || format.bitsPerSample == 16 || format.bitsPerSample == 24 ||
                      format.bitsPerSample == 32);
    const bool floating = format.tag == FormatFloat && format.bitsPerSample == 32;
    if (!pcm && !floating) return Fail("unsupported sample format");

    const size_t bytesPerSample = static_cast<size_t>(format.bitsPerSample) / 8;
    const size_t frameBytes = bytesPerSample * static_cast<size_t>(format.channels);
    // Integer division drops a trailing partial frame: 10 bytes of 16-bit stereo give 2 frames.
    // The format checks above keep frameBytes above zero.
    const size_t frames = dataSize / frameBytes;

    WavDecodeResult result;
    result.data.frequency = format.frequency;
    result.data.channels = format.channels;
    result.data.samples.resize(frames * static_cast<size_t>(format.channels));
    for (size_t i = 0; i < result.data.samples.size(); ++i)
        result.data.samples[i] = ConvertSample(data + i * bytesPerSample, format);
    return result;
}
