#pragma once
// A decoded sound: interleaved 16-bit samples in memory, shared by every source that plays it.
// Backends convert it once to their device format and keep the result by Id().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioClip;

struct AudioClipLoad {
    std::shared_ptr<const AudioClip> clip;
    std::string error;  // names the file and the reason; empty when loaded
    [[nodiscard]] bool Ok() const { return clip != nullptr; }
};

class AudioClip {
public:
    AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples);

    // Reads a WAV file; the clip is named after the file without its folder and extension.
    [[nodiscard]] static AudioClipLoad LoadWav(const std::string& path);

    const std::string& Name() const { return name; }
    int Frequency() const { return frequency; }
    int Channels() const { return channels; }
    const std::vector<int16_t>& Samples() const { return samples; }
    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double Length() const { return frequency > 0 ? static_cast<double>(Frames()) / frequency : 0; }
    uint64_t Id() const { return id; }  // unique for the life of the process

private:
    std::string name;
    int frequency;
    int channels;
    std::vector<int16_t> samples;
    uint64_t id;
};
