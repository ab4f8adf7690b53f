/*
 * Turns a WAV file into a shared, read-only clip: the whole file is read into memory and decoded,
 * then its samples are moved into the clip. A failure leaves the clip null and the error set.
 */
#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/WavDecoder.h"

namespace {
uint64_t NextClipId() {
    // Incrementing before returning makes the first id 1, so 0 is not handed out.
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

AudioClip::AudioClip(std::string clipName, int clipFrequency, int clipChannels, std::vector<int16_t> clipSamples)
    : name(std::move(clipName)),
      frequency(clipFrequency),
      channels(clipChannels),
      samples(std::move(clipSamples)),
      id(NextClipId()) {}

AudioClipLoad AudioClip::LoadWav(const std::string& path) {
    AudioClipLoad load;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        load.error = "audio clip " + path + ": cannot open the file";
        return load;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto decoded = DecodeWav(bytes);
    if (!decoded.Ok()) {
        load.error = "audio clip " + path + ": " + decoded.error;
        return load;
    }
    // Only the samples are moved, so the unspecified order of argument evaluation cannot spoil the
    // frequency or channels.
    load.clip = std::make_shared<const AudioClip>(std::filesystem::path(path).stem().string(), decoded.data.frequency,
                                                  decoded.data.channels, std::move(decoded.data.samples));
    return load;
}
