/*
 * Flies a particle trail along a curve from a start point to a target and bursts there.
 * PlayTailParticles builds six control points for one of two mirrored swings and stores them in
 * `flight`. Step moves the flight on at most once a frame, first from there and then from
 * OnUpdate. At the end it plays the explosion and runs the arrival callback. The camera is read
 * only when a flight starts, so moving it later does not bend the curve.
 */
#include "board/TracerParticleController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "board/BoardSound.h"
#include "engine/MainLoop.h"
#include "engine/Random.h"
#include "framework/core/GlobalLogger.h"

namespace {
// Seconds a finished flight is kept before OnUpdate drops it.
constexpr double kLingerAfterBurst = 3;
}

// The view spans 0 to 1 on both axes, edges included; a negative z lies behind the camera.
bool TracerParticleController::IsPointOutOfCameraView(const Camera& camera, const Vector3& point) {
    const Vector3 viewport = camera.WorldToViewportPoint(point);
    return viewport.y > 1 || viewport.y < 0 || viewport.x < 0 || viewport.x > 1 || viewport.z < 0;
}

// Starts slowly: 0 gives 0, 0.5 gives about 0.29, and 1 gives 1.
float TracerParticleController::EaseInSine(float x) { return 1 - std::cos(x * std::numbers::pi_v<float> / 2); }

// One round of de Casteljau's reduction: n points become n - 1, and fewer than two become none.
std::vector<Vector3> TracerParticleController::calculateMiddles(const std::vector<Vector3>& points, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    std::vector<Vector3> middles;
    if (points.size() < 2) return middles;
    middles.reserve(points.size() - 1);
    for (size_t i = 0; i + 1 < points.size(); ++i) middles.push_back(Vector3::Lerp(points[i], points[i + 1], t));
    return middles;
}

TracerParticleController::ControlPoints TracerParticleController::BuildControlPoints(
    const Camera& camera, const Vector3& start, const Vector3& end, bool evenDraw, float xfactor, float factorLerp,
    int* swingSteps) {
    const float c = camera.GetGameObject().Position().x;
    const Vector3 V = camera.ViewportToWorldPoint({1, 1, camera.nearClipPlane});
    // Mirrors the right edge about the camera's x: with c = 1 and V.x = 5, L is -3.
    const float L = 2 * c - V.x;
    const float f = std::clamp(factorLerp, 0.0f, 1.0f);
    float k = xfactor;
    const auto swingPoint = [&] {
        return evenDraw ? Vector3(V.x * (1 + k), V.y, V.z) : Vector3(L * (1 + k), V.y, 0);
    };
    Vector3 P = swingPoint();
    Vector3 C = P + (end - P) * f;
    int steps = 0;
    // Pulls the swing in by 0.1 a step until C is in view. With V.x = 5 and k = 0.5, P.x starts at
    // 7.5; two steps later k is 0.3 and P.x is 6.5. The step limit ends the loop when no swing
    // helps.
    while (IsPointOutOfCameraView(camera, C) && steps < MaxSwingSteps) {
        k -= 0.1f;
        ++steps;
        P = swingPoint();
        C = P + (end - P) * f;
    }
    if (steps == MaxSwingSteps && IsPointOutOfCameraView(camera, C)) {
        GlobalLogger::LogWarning("TracerParticleController: the target lies outside the view; the curve keeps its last swing");
    }
    if (swingSteps) *swingSteps = steps;
    // This swing leaves to the upper left and crosses over to the right; the other mirrors it.
    if (evenDraw) return {start, start + Vector3(-3, 3, 0), Vector3(L, V.y, 0), P, C, end};
    return {start, start + Vector3(3, 3, 0), V, P, C, end};
}

std::pair<Vector3, Vector3> TracerParticleController::LastTwoPoints(const ControlPoints& points, float t) {
    // Six points shrink to two in four rounds. The line between those two gives the direction of
    // travel.
    std::vector<Vector3> reduced(points.begin(), points.end());
    while (reduced.size() > 2) reduced = calculateMiddles(reduced, t);
    return {reduced[0], reduced[1]};
}

Vector3 TracerParticleController::PointOnCurve(const ControlPoints& points, float t) {
    const auto [from, to] = LastTwoPoints(points, t);
    // Only the last interpolation is eased. The ends stay exact, as 0 gives the start and 1 the
    // end, and a small overshoot such as t = 1.1 clamps to the end.
    return from + (to - from) * std::clamp(EaseInSine(t), 0.0f, 1.0f);
}

void TracerParticleController::PlayTailParticles(PlayerID seat, const Vector3& startPoint, const Vector3& endPoint,
                                                 std::function<void()> onArrival) {
    BoardSound::Play("BOMB-SEND");
    // A flight still under way is dropped here without its arrival callback being run.
    StopFlight();
    if (!mainCamera) mainCamera = Camera::Main();
    Camera* camera = mainCamera.Get();
    if (!camera) {
        // Without a camera there is no view to swing through: the hint arrives at once.
        GlobalLogger::LogWarning("TracerParticleController: no main camera; the tracer does not fly");
        if (onArrival) onArrival();
        return;
    }
    // Seat 1 maps to index 0. Seat 0 gives -1, which becomes a huge unsigned value and fails the
    // bounds check, so the smoke keeps its colours.
    const size_t index = static_cast<size_t>(ToNumber(seat) - 1);
    if (trailSmokeParticle && index < minMaxGradientPlayerId.size()) {
        trailSmokeParticle->colorOverLifetimeEnabled = true;
        trailSmokeParticle->colorOverLifetime = minMaxGradientPlayerId[index];
    }
    if (trailParticle) {
        trailParticle->Stop(true);
        trailParticle->GetGameObject().SetPosition(startPoint);
    }
    if (explosionParticle) explosionParticle->GetGameObject().SetPosition(endPoint);
    const bool evenDraw = Random::Shared().Range(0, 100) % 2 == 0;
    // Assigned rather than emplaced: clang 14 takes a nested aggregate with member initializers
    // for one without a default constructor (the fuzz build is made with clang).
    flight = Flight{};
    flight->points = BuildControlPoints(*camera, startPoint, endPoint, evenDraw, xfactor, factorLerp);
    flight->onArrival = std::move(onArrival);
    if (trailParticle) trailParticle->Play();
    if (trailSmokeParticle) trailSmokeParticle->Play();
    // Moves at once rather than a frame later; the frame check in Step stops OnUpdate from adding
    // a second move in this frame.
    Step();
}

void TracerParticleController::StopFlight() { flight.reset(); }

void TracerParticleController::OnUpdate() {
    if (!flight) return;
    if (flight->arrived) {
        if (MainLoop::Require().Time() >= flight->endsAt) flight.reset();
        return;
    }
    Step();
}

void TracerParticleController::Step() {
    auto& loop = MainLoop::Require();
    if (flight->lastStepFrame == loop.FrameCount()) return;  // started from this frame's tasks
    flight->lastStepFrame = loop.FrameCount();
    if (flight->t < 1) {
        const float dt = static_cast<float>(loop.DeltaTime());
        // With a movementTime of 0.5 s, a 0.02 s frame adds 0.04, so the flight takes about 25
        // frames. A time of zero or less jumps to the end in one step.
        flight->t += movementTime > 0 ? dt / movementTime : 1;
        const auto [from, to] = LastTwoPoints(flight->points, flight->t);
        const Vector3 direction = to - from;
        if (trailParticle) {
            auto& head = trailParticle->GetGameObject();
            head.SetPosition(PointOnCurve(flight->points, flight->t));
            if (direction.x != 0 || direction.y != 0) {
                // Zero rotation stands for upwards: a direction straight up gives 90 - 90 = 0, one
                // to the right gives -90.
                const float degrees = std::atan2(direction.y, direction.x) * 180 / std::numbers::pi_v<float> - 90;
                head.SetEulerAngles({0, 0, degrees});
            }
        }
        // Reaching the end also returns here, so the burst comes with the next step, after the
        // head has been placed on the target.
        return;
    }
    Explode();
    // Both fields are set before the callback runs, because afterwards `flight` may already be
    // another flight.
    flight->arrived = true;
    flight->endsAt = loop.Time() + kLingerAfterBurst;
    // The callback may start a new flight, which replaces this one.
    auto onArrival = std::move(flight->onArrival);
    if (onArrival) onArrival();
}

void TracerParticleController::Explode() {
    if (!explosionParticle) return;
    explosionParticle->GetGameObject().SetActive(true);
    explosionParticle->Play();
}
