/*
 * Steps a list of particles through time and turns the survivors into draw commands. Each frame
 * OnUpdate passes a delta time to Simulate, which moves and expires the old particles before it
 * emits new ones, so a newborn does not age in the step that creates it. Play resets the cycle
 * state that Simulate advances and has to come first for timed emission, while Emit adds particles
 * at once, playing or not. Colour and size are worked out from age when drawing, not stored.
 */
#include "engine/world/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/MainLoop.h"

Color Gradient::Evaluate(float time) const {
    if (keys.empty()) return Color::White();
    if (time <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        // Keys must be in ascending time, since the first key at or after `time` ends the segment.
        // With keys at 0.2 and 0.6, time 0.3 gives t = 0.25.
        if (time <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float t = span > 0 ? (time - keys[i - 1].time) / span : 1;
            return Color::Lerp(keys[i - 1].color, keys[i].color, t);
        }
    }
    return keys.back().color;
}

Color MinMaxGradient::Evaluate(float time, float pick) const {
    if (!randomBetween) return min.Evaluate(time);
    // `pick` stays fixed for a particle's life, so its colour does not flicker between the two
    // gradients.
    return Color::Lerp(min.Evaluate(time), max.Evaluate(time), pick);
}

void ParticleSystem::OnCreated() {
    random.Seed(Random::Shared().Below(UINT64_MAX));
    if (playOnAwake) Play();
}

void ParticleSystem::OnUpdate() {
    auto* loop = MainLoop::Current();
    if (!loop) return;
    Simulate(static_cast<float>(useUnscaledTime ? loop->UnscaledDeltaTime() : loop->DeltaTime()));
}

void ParticleSystem::Play() {
    // A repeated call while emitting leaves the cycle alone; after Stop it restarts from zero and
    // keeps the living particles.
    if (playing && emitting) return;
    playing = true;
    emitting = true;
    cycleTime = 0;
    emitCarry = 0;
    nextBurst = 0;
    // Simulate walks the bursts with a single index, so they must be in time order.
    std::sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
}

void ParticleSystem::Stop(bool clear) {
    emitting = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the cap new particles are dropped, not queued for later.
    if (static_cast<int>(particles.size()) >= maxParticles) return;
    Particle p;
    float angle = random.Range(0.0f, 2 * std::numbers::pi_v<float>);
    Vector3 direction = shapeRadius > 0 ? Vector3(std::cos(angle), std::sin(angle), 0) : Vector3(0, 1, 0);
    p.position = direction * shapeRadius;
    p.velocity = direction * startSpeed.Draw(random);
    if (simulationSpace == ParticleSimulationSpace::World) {
        const auto& object = GetGameObject();
        const Vector3 origin = object.TransformPoint(Vector3::Zero());
        // Subtracting the transformed origin removes the object's translation but keeps its
        // rotation and scale: at (5, 0) with scale 2, velocity (0, 1) becomes (5, 2) - (5, 0) =
        // (0, 2).
        p.velocity = object.TransformPoint(p.velocity) - origin;
        p.position = object.TransformPoint(p.position);
    }
    // Never zero, because ColorOf and SizeOf divide by it.
    p.lifetime = std::max(startLifetime.Draw(random), 0.001f);
    p.size = startSize.Draw(random);
    p.startColor = startColor;
    p.colorPick = random.Value();
    particles.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0) return;
    for (auto& p : particles) {
        p.age += seconds;
        p.velocity.y -= 9.81f * gravityModifier * seconds;
        p.position += p.velocity * seconds;
    }
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!IsEmitting()) return;

    // Bursts due in this step, then the steady rate; a finished cycle starts again when looping.
    float remaining = seconds;
    while (remaining > 0 && emitting) {
        // A step stops at the cycle's end, so a long frame is split: with duration 5 and cycleTime
        // 4.9, 0.3 seconds runs as 0.1 and then 0.2 in the next cycle.
        float step = duration > 0 ? std::min(remaining, duration - cycleTime) : remaining;
        float end = cycleTime + step;
        while (nextBurst < bursts.size() && bursts[nextBurst].time <= end) Emit(bursts[nextBurst++].count);
        emitCarry += rateOverTime * step;
        int whole = static_cast<int>(emitCarry);
        // The fraction carries over, or low rates would never emit. At 10 per second and steps of
        // 0.016 the carry grows by 0.16, reaches 1.12 on the seventh step, emits one and keeps
        // 0.12.
        emitCarry -= static_cast<float>(whole);
        Emit(whole);
        cycleTime = end;
        remaining -= step;
        // Without a positive duration there is no cycle to finish, so the whole step was used at
        // once.
        if (duration <= 0) break;
        if (cycleTime >= duration) {
            if (!loop) emitting = false;
            cycleTime = 0;
            nextBurst = 0;
        }
    }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    Color c = p.startColor;
    if (colorOverLifetimeEnabled) {
        Color over = colorOverLifetime.Evaluate(std::clamp(p.age / p.lifetime, 0.0f, 1.0f), p.colorPick);
        c = {c.r * over.r, c.g * over.g, c.b * over.b, c.a * over.a};
    }
    return c;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // A linear blend from 1 to the multiplier: with 0.5, a particle halfway through life has 0.75
    // of its start size.
    return p.size * (1 + (endSizeMultiplier - 1) * t);
}

void ParticleSystem::Draw(const ScreenMapping& mapping, DrawList& list) const {
    const auto& object = GetGameObject();
    float ppu = mapping.PixelsPerUnit();
    Vector3 scale = object.LossyScale();
    for (const auto& p : particles) {
        Color color = ColorOf(p);
        float side = SizeOf(p) * std::abs(scale.x) * ppu;
        if (color.a <= 0 || side <= 0) continue;
        const Vector3 world = simulationSpace == ParticleSimulationSpace::World ? p.position : object.TransformPoint(p.position);
        DrawPoint centre = ToDrawPoint(mapping.ToScreen(world));
        DrawRect dest{centre.x - side / 2, centre.y - side / 2, side, side};
        if (sprite && sprite->Texture()) {
            DrawSprite command;
            UseSprite(command, *sprite);
            command.dest = dest;
            command.color = color;
            list.Add(std::move(command));
        } else {
            // A corner radius of half the side turns the square into a dot.
            list.Add(DrawSolidRect{dest, color, side / 2});
        }
    }
}
