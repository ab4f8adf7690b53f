// Generates the game's sound effects as small mono WAV files. Every sound is a few layered
// voices (tones with pitch glides, or filtered noise) under a short attack and an exponential
// decay, so each one is brief, soft at the edges and distinct from the others.
//
//   pemtar_sound_generator OUTPUT_FOLDER
//
// The output is deterministic: the noise comes from a fixed-seed generator.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 16000;

enum class Wave { Sine, Triangle, Square, Noise };

struct Voice {
    double start = 0;     // seconds into the sound
    double length = 0.1;  // seconds
    double from = 440;    // Hz at the start
    double to = 0;        // Hz at the end (0: same as from)
    Wave wave = Wave::Sine;
    double gain = 1;
    double attack = 0.005;  // seconds
    double decay = 0.1;     // time constant of the exponential fall, seconds
    double vibrato = 0;     // depth in semitones at 6 Hz
};

struct Sound {
    std::string name;
    double length;  // seconds
    std::vector<Voice> voices;
    bool loop = false;  // loops end at silence on their own; no fade is added
    std::string file;   // file name without ".wav" when it is not the sound's name
};

// A small fixed-seed generator so the files come out the same on every run.
struct Noise {
    uint32_t state = 0x9E3779B9u;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 4294967295.0 * 2.0 - 1.0;
    }
};

double Oscillator(Wave wave, double phase, Noise& noise, double& lowPass, double cutoffHz) {
    const double x = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(2 * std::numbers::pi * x);
        case Wave::Triangle: return 4 * std::abs(x - 0.5) - 1;
        case Wave::Square: {
            // Three odd harmonics: a hollow, rounded square rather than a harsh one.
            const double t = 2 * std::numbers::pi * x;
            return (std::sin(t) + std::sin(3 * t) / 3 + std::sin(5 * t) / 5) * 0.8;
        }
        case Wave::Noise: {
            // One-pole low-pass; the voice's pitch sets the cutoff, so a glide sweeps the colour.
            const double a = std::exp(-2 * std::numbers::pi * cutoffHz / kRate);
            lowPass = (1 - a) * noise.Next() + a * lowPass;
            return lowPass * 2.5;
        }
    }
    return 0;
}

void Render(const Voice& v, std::vector<double>& out, Noise& noise) {
    const int first = static_cast<int>(v.start * kRate);
    const int count = static_cast<int>(v.length * kRate);
    const double to = v.to > 0 ? v.to : v.from;
    double phase = 0, lowPass = 0;
    for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double progress = static_cast<double>(i) / count;
        double freq = v.from * std::pow(to / v.from, progress);  // glides are exponential in pitch
        if (v.vibrato > 0) freq *= std::pow(2.0, v.vibrato / 12 * std::sin(2 * std::numbers::pi * 6 * t));
        phase += freq / kRate;
        double envelope = t < v.attack ? t / v.attack : std::exp(-(t - v.attack) / v.decay);
        const double tail = (count - i) / (0.004 * kRate);  // 4 ms release: no click at the end
        envelope *= std::min(1.0, tail);
        out[static_cast<size_t>(first + i)] += v.gain * envelope * Oscillator(v.wave, phase, noise, lowPass, freq);
    }
}

std::vector<int16_t> Synthesize(const Sound& sound) {
    std::vector<double> mix(static_cast<size_t>(sound.length * kRate), 0.0);
    Noise noise;
    for (const auto& voice : sound.voices) Render(voice, mix, noise);
    double peak = 0;
    for (double s : mix) peak = std::max(peak, std::abs(s));
    const double scale = peak > 0 ? 0.6 / peak : 0;  // every sound peaks at the same level
    if (!sound.loop) {
        // A voice cut off by the end of the sound would click: fade the last 8 ms out.
        const size_t fade = std::min(mix.size(), static_cast<size_t>(0.008 * kRate));
        for (size_t i = 0; i < fade; ++i) mix[mix.size() - 1 - i] *= static_cast<double>(i) / fade;
    }
    std::vector<int16_t> samples;
    samples.reserve(mix.size());
    for (double s : mix) samples.push_back(static_cast<int16_t>(std::lround(s * scale * 32767)));
    return samples;
}

void Put16(std::string& bytes, uint16_t v) {
    bytes += static_cast<char>(v & 0xFF);
    bytes += static_cast<char>(v >> 8);
}
void Put32(std::string& bytes, uint32_t v) {
    Put16(bytes, static_cast<uint16_t>(v & 0xFFFF));
    Put16(bytes, static_cast<uint16_t>(v >> 16));
}

bool WriteWav(const std::filesystem::path& file, const std::vector<int16_t>& samples) {
    std::string bytes = "RIFF";
    const auto dataSize = static_cast<uint32_t>(samples.size() * 2);
    Put32(bytes, 36 + dataSize);
    bytes += "WAVEfmt ";
    Put32(bytes, 16);
    Put16(bytes, 1);  // PCM
    Put16(bytes, 1);  // mono
    Put32(bytes, kRate);
    Put32(bytes, kRate * 2);
    Put16(bytes, 2);
    Put16(bytes, 16);
    bytes += "data";
    Put32(bytes, dataSize);
    for (int16_t s : samples) Put16(bytes, static_cast<uint16_t>(s));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Equal-tempered pitch of a MIDI note number (69 = A4, 440 Hz).
constexpr double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A run of notes, one after the other: an arpeggio or a short tune.
std::vector<Voice> Tune(std::initializer_list<int> notes, double step, double length, Wave wave, double decay,
                        double gain = 1, double start = 0) {
    std::vector<Voice> voices;
    double t = start;
    for (int n : notes) {
        voices.push_back({t, length, Note(n), 0, wave, gain, 0.004, decay});
        t += step;
    }
    return voices;
}

std::vector<Voice> Join(std::vector<std::vector<Voice>> parts) {
    std::vector<Voice> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<Sound> Sounds() {
    using W = Wave;
    return {
        // Interface.
        {"BUTTON", 0.08, {{0, 0.08, 1046, 880, W::Sine, 1, 0.002, 0.018}, {0, 0.03, 2093, 0, W::Sine, 0.25, 0.001, 0.008}}},
        // "button" differs from "BUTTON" only in case, so its file has a name of its own: the two
        // would be one file on a case-insensitive file system.
        {"button", 0.10, {{0, 0.05, Note(76), 0, W::Triangle, 1, 0.002, 0.02}, {0.045, 0.05, Note(83), 0, W::Triangle, 0.9, 0.002, 0.02}},
         false, "REWARD-BUTTON"},
        {"POP", 0.14, {{0, 0.14, 320, 980, W::Sine, 1, 0.003, 0.05}}},
        {"OUT", 0.14, {{0, 0.14, 900, 300, W::Sine, 1, 0.003, 0.05}}},
        {"TOAST", 0.32, Tune({88, 93}, 0.09, 0.23, W::Sine, 0.08)},
        {"TAP", 0.05, {{0, 0.05, 1600, 1200, W::Triangle, 1, 0.001, 0.01}}},
        {"MUSIC", 2.2,
         Join({Tune({72, 76, 79, 84, 79, 76, 77, 81, 84, 89}, 0.2, 0.45, W::Triangle, 0.25, 0.8),
               {{0, 2.2, Note(48), 0, W::Sine, 0.35, 0.2, 1.2}, {1.0, 1.2, Note(53), 0, W::Sine, 0.3, 0.1, 0.8}}})},
        // Matchmaking and versus.
        {"FAKE-FOUND", 0.22, Tune({84, 88}, 0.08, 0.12, W::Square, 0.04, 0.7)},
        {"MATCH-FOUND", 0.7, Join({Tune({67, 72, 76, 79}, 0.1, 0.35, W::Triangle, 0.15), {{0.3, 0.4, Note(84), 0, W::Sine, 0.6, 0.01, 0.2}}})},
        {"LOOP-MATCHMAKING", 1.0,
         {{0, 0.35, Note(57), 0, W::Sine, 1, 0.01, 0.12}, {0.5, 0.35, Note(64), 0, W::Sine, 0.8, 0.01, 0.12},
          {0.25, 0.2, Note(76), 0, W::Triangle, 0.25, 0.01, 0.05}, {0.75, 0.2, Note(72), 0, W::Triangle, 0.25, 0.01, 0.05}},
         true},
        {"OPEN-MM", 0.45, {{0, 0.45, 400, 3000, W::Noise, 1, 0.15, 0.2}}},
        {"OPEN-VS-FIND", 0.38, {{0, 0.3, 2500, 500, W::Noise, 0.8, 0.02, 0.12}, {0.12, 0.26, Note(74), Note(86), W::Sine, 0.7, 0.01, 0.1}}},
        {"GET-CAPTURED", 0.3, {{0, 0.3, 140, 55, W::Sine, 1, 0.002, 0.1}, {0, 0.08, 1800, 600, W::Noise, 0.6, 0.001, 0.02}}},
        // Match.
        {"MATCH-START-BANNER", 0.75, Join({Tune({72, 79, 84}, 0.12, 0.4, W::Square, 0.15, 0.6), {{0.24, 0.5, Note(88), 0, W::Sine, 0.5, 0.01, 0.25}}})},
        {"OFFLINE-MATCH-START", 0.62, Tune({69, 73, 76, 81}, 0.1, 0.3, W::Triangle, 0.12)},
        {"MATCH-START-GAME", 0.45, {{0, 0.45, Note(81), 0, W::Sine, 1, 0.002, 0.15}, {0, 0.45, Note(93), 0, W::Sine, 0.3, 0.002, 0.08}}},
        {"MATCH-SELECT-LINE", 0.11, {{0, 0.11, Note(79), Note(76), W::Triangle, 1, 0.001, 0.03}}},
        {"MATCH-INVALID-LINE", 0.2, {{0, 0.09, 180, 0, W::Square, 1, 0.002, 0.05}, {0.1, 0.09, 150, 0, W::Square, 1, 0.002, 0.05}}},
        {"MATCH-CAPTURE-BOX", 0.32, Join({Tune({84, 91}, 0.07, 0.22, W::Sine, 0.08), {{0, 0.1, 5000, 0, W::Noise, 0.15, 0.001, 0.02}}})},
        {"MATCH-UPDATE-SCORE", 0.16, {{0, 0.16, Note(76), Note(88), W::Triangle, 1, 0.002, 0.05}}},
        {"MATCH-TIMER-TICTIC", 1.0, {{0, 0.05, 2000, 0, W::Triangle, 1, 0.001, 0.012}, {0.5, 0.05, 1500, 0, W::Triangle, 0.8, 0.001, 0.012}}, true},
        {"MATCH-FINISH-GAME-WIN", 1.3,
         Join({Tune({72, 76, 79, 84}, 0.12, 0.5, W::Square, 0.2, 0.6), {{0.48, 0.8, Note(88), 0, W::Sine, 0.6, 0.01, 0.4, 0.15}}})},
        {"MATCH-FINISH-GAME-LOOSE", 1.1, Tune({67, 63, 60, 55}, 0.2, 0.45, W::Triangle, 0.25)},
        {"MATCH-FINISH-GAME-DRAW", 0.85, Tune({72, 72}, 0.3, 0.45, W::Sine, 0.2)},
        {"FOLD_MOVE", 0.28, {{0, 0.28, 900, 2500, W::Noise, 1, 0.05, 0.1}}},
        {"FOLD_SHAKE", 0.32,
         {{0, 0.06, 3000, 0, W::Noise, 1, 0.001, 0.02}, {0.08, 0.06, 2600, 0, W::Noise, 0.9, 0.001, 0.02},
          {0.16, 0.06, 3000, 0, W::Noise, 0.8, 0.001, 0.02}, {0.24, 0.06, 2600, 0, W::Noise, 0.7, 0.001, 0.02}}},
        {"BOMB-SEND", 0.42, {{0, 0.42, 600, 2400, W::Sine, 1, 0.02, 0.3, 0.3}}},
        {"QUICK-MATCH", 0.65, Join({Tune({96, 91, 98, 93, 100}, 0.08, 0.2, W::Sine, 0.06, 0.6), {{0, 0.6, 7000, 0, W::Noise, 0.1, 0.05, 0.2}}})},
        // Rewards.
        {"COIN-LOOP", 0.5, {{0, 0.08, Note(95), 0, W::Sine, 1, 0.001, 0.02}, {0.25, 0.08, Note(100), 0, W::Sine, 0.9, 0.001, 0.02}}, true},
        {"COIN-LOOP-END", 0.35, Join({Tune({95, 100}, 0.05, 0.28, W::Sine, 0.1)})},
        {"CHEST-COMING", 0.55, {{0, 0.55, 70, 160, W::Sine, 1, 0.2, 0.3}, {0, 0.55, 200, 900, W::Noise, 0.4, 0.2, 0.3}}},
        {"CHEST-JUMP", 0.27, {{0, 0.27, 180, 520, W::Sine, 1, 0.003, 0.08, 0.5}}},
        {"CHEST-OPEN", 0.75,
         Join({{{0, 0.2, 3000, 800, W::Noise, 0.5, 0.001, 0.05}},
               {{0.02, 0.7, Note(72), 0, W::Triangle, 0.6, 0.005, 0.3}, {0.02, 0.7, Note(76), 0, W::Triangle, 0.6, 0.005, 0.3},
                {0.02, 0.7, Note(79), 0, W::Triangle, 0.6, 0.005, 0.3}, {0.1, 0.6, Note(96), 0, W::Sine, 0.3, 0.005, 0.15}}})},
        {"SPIN-BUTTON", 0.22, {{0, 0.04, 1500, 0, W::Triangle, 1, 0.001, 0.01}, {0.03, 0.19, 500, 1800, W::Noise, 0.6, 0.05, 0.08}}},
        {"SPIN-LOOP", 0.6,
         {{0, 0.04, 2200, 0, W::Triangle, 1, 0.001, 0.008}, {0.15, 0.04, 2200, 0, W::Triangle, 0.9, 0.001, 0.008},
          {0.3, 0.04, 2200, 0, W::Triangle, 1, 0.001, 0.008}, {0.45, 0.04, 2200, 0, W::Triangle, 0.9, 0.001, 0.008}},
         true},
        {"SPIN-OVER", 0.55, Tune({88, 88}, 0.16, 0.35, W::Sine, 0.12)},
        {"CRT-QUEST-DONE", 0.5, Tune({76, 81, 85}, 0.08, 0.3, W::Triangle, 0.12)},
        {"CRT-QUEST-DONE1", 0.55, Tune({79, 83, 86, 91}, 0.07, 0.3, W::Sine, 0.1)},
        {"CRT-QUEST-DONE2", 0.6, Join({Tune({74, 78, 81}, 0.09, 0.35, W::Square, 0.12, 0.6), {{0.27, 0.33, Note(86), 0, W::Sine, 0.7, 0.01, 0.15}}})},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    int failures = 0;
    for (const auto& sound : Sounds()) {
        const auto file = folder / ((sound.file.empty() ? sound.name : sound.file) + ".wav");
        if (!WriteWav(file, Synthesize(sound))) {
            std::fprintf(stderr, "could not write %s\n", file.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
