#pragma once
// Particle effects: emitted over time and in bursts from a circle around the object, each
// particle flying with its start speed, falling with gravity, changing colour and size over its
// life, and drawn (a sprite, or a round dot without one) while it lives. Stop ends emission and
// lets the living particles finish; the system is alive while it emits or has particles.
//
// Particles live in the object's local space, so they follow it, or (simulated in world space)
// stay where they were emitted while the object moves on, leaving a trail; the system is drawn
// by the world through the camera, or by its canvas when it sits under one.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Random.h"
#include "engine/Vector3.h"
#include "engine/world/Renderer2D.h"
#include "engine/world/Sprite.h"

// A value fixed or drawn between two ends for each particle.
struct MinMaxCurve {
    float min = 0, max = 0;
    MinMaxCurve() = default;
    MinMaxCurve(float value) : min(value), max(value) {}  // NOLINT: a constant converts
    MinMaxCurve(float low, float high) : min(low), max(high) {}
    [[nodiscard]] float Draw(Random& random) const { return min == max ? min : random.Range(min, max); }
};

// Colours over a 0..1 time, linear between keys; no keys is white.
struct Gradient {
    struct Key {
        float time = 0;
        Color color;
    };
    std::vector<Key> keys;
    Gradient() = default;
    Gradient(Color from, Color to) : keys{{0, from}, {1, to}} {}
    [[nodiscard]] Color Evaluate(float time) const;
};

// One gradient, or a gradient drawn between two for each particle.
struct MinMaxGradient {
    Gradient min, max;
    bool randomBetween = false;
    MinMaxGradient() = default;
    MinMaxGradient(Gradient gradient) : min(gradient), max(std::move(gradient)) {}  // NOLINT
    [[nodiscard]] Color Evaluate(float time, float pick) const;
};

enum class ParticleSimulationSpace { Local, World };

class ParticleSystem : public Renderer2D {
public:
    struct Burst {
        float time = 0;  // seconds into the cycle
        int count = 1;
    };
    struct Particle {
        Vector3 position;  // local to the system's object, or a world point in world space
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color startColor;
        float colorPick = 0;  // where between the two gradients of colourOverLifetime
    };

    // --- editor settings
    float duration = 5;  // one cycle of emission
    bool loop = true;
    bool playOnAwake = true;
    MinMaxCurve startLifetime = 1;
    MinMaxCurve startSpeed = 1;  // world units per second, outward from the centre (up when radius is 0)
    MinMaxCurve startSize = 0.2f;
    Color startColor = Color::White();
    float gravityModifier = 0;  // 9.81 world units per second squared per unit, downward
    int maxParticles = 1000;
    float rateOverTime = 10;    // particles per second while emitting
    std::vector<Burst> bursts;
    float shapeRadius = 0;      // particles start on a circle of this radius
    bool colorOverLifetimeEnabled = false;
    MinMaxGradient colorOverLifetime;
    float endSizeMultiplier = 1;  // the size at the end of life, as a share of the start size
    std::shared_ptr<const Sprite> sprite;
    bool useUnscaledTime = false;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;

    void Play();
    void Stop(bool clear = false);  // ends emission; with `clear` the particles go too
    void Clear();
    void Emit(int count);
    // Advances by `seconds` (the frame does this with its delta time).
    void Simulate(float seconds);

    [[nodiscard]] bool IsPlaying() const { return playing; }
    [[nodiscard]] bool IsEmitting() const { return playing && emitting; }
    [[nodiscard]] bool IsAlive() const { return IsEmitting() || !particles.empty(); }
    [[nodiscard]] int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }
    [[nodiscard]] Color ColorOf(const Particle& particle) const;
    [[nodiscard]] float SizeOf(const Particle& particle) const;

    void Draw(const ScreenMapping& mapping, DrawList& list) const override;

protected:
    void OnCreated() override;
    void OnUpdate() override;

private:
    void EmitOne();

    std::vector<Particle> particles;
    Random random;
    bool playing = false;
    bool emitting = false;
    float cycleTime = 0;
    float emitCarry = 0;
    size_t nextBurst = 0;
};
