#pragma once
// Reads RIFF/WAVE files into interleaved 16-bit samples. Sounds come from our own assets and
// from the download cache, so the bytes are untrusted: every chunk size is checked against
// what is left, and anything we do not play (compressed formats, odd sample sizes) is refused
// with a reason.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct WavData {
    int frequency = 0;  // frames per second
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved, frames x channels
};

struct WavDecodeResult {
    WavData data;
    std::string error;  // empty when decoded
    [[nodiscard]] bool Ok() const { return error.empty(); }
};

// Accepts PCM with 8, 16, 24 or 32 bits per sample and 32-bit float, 1 to 8 channels.
[[nodiscard]] WavDecodeResult DecodeWav(std::span<const uint8_t> bytes);
