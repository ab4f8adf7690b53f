// Sounds can come from the download cache: any bytes must decode or be refused, never read
// past the buffer, and a decoded clip must hold whole frames.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/audio/WavDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto result = DecodeWav(std::span<const uint8_t>(data, size));
    if (result.Ok()) {
        const auto& wav = result.data;
        if (wav.channels < 1 || wav.channels > 8 || wav.frequency < 1) std::abort();
        if (wav.samples.size() % static_cast<size_t>(wav.channels) != 0) std::abort();
        if (wav.samples.size() > size) std::abort();  // never more samples than bytes
    }
    return 0;
}
