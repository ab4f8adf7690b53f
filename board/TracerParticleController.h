#pragma once
// A glowing head with a smoke trail in a seat's colour that flies from one point to another
// along a wide curve swinging out toward a top corner of the view, bursts at the target and
// reports its arrival. One flight at a time: a new one cuts the running one off, whose arrival
// is then never reported.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "board/PlayerID.h"
#include "engine/Component.h"
#include "engine/Vector3.h"
#include "engine/WeakRef.h"
#include "engine/world/Camera.h"
#include "engine/world/ParticleSystem.h"

class TracerParticleController final : public Component {
public:
    // The curve's six control points: start, a kick away from it, the near top corner, the swing
    // point beyond the far side, a point between the swing point and the target, the target.
    using ControlPoints = std::array<Vector3, 6>;

    // How far the swing point may be pulled in before a target outside the view is given up
    // on: a target the view never shows would keep the search going for ever.
    static constexpr int MaxSwingSteps = 200;

    // --- editor-set
    float movementTime = 1;  // seconds of flight
    ParticleSystem* trailParticle = nullptr;
    ParticleSystem* trailSmokeParticle = nullptr;
    ParticleSystem* explosionParticle = nullptr;
    std::vector<MinMaxGradient> minMaxGradientPlayerId;  // index seat - 1
    WeakRef<Camera> mainCamera;                          // the main camera when empty
    float xfactor = 2;
    float factorLerp = 0.25f;

    void PlayTailParticles(PlayerID seat, const Vector3& startPoint, const Vector3& endPoint,
                           std::function<void()> onArrival = {});

    [[nodiscard]] static bool IsPointOutOfCameraView(const Camera& camera, const Vector3& point);
    [[nodiscard]] static float EaseInSine(float x);
    void Explode();
    // One step of repeated interpolation: n points give the n - 1 points at fraction t
    // (clamped to 0..1) of each neighbouring pair.
    [[nodiscard]] static std::vector<Vector3> calculateMiddles(const std::vector<Vector3>& points, float t);

    // The curve of a flight: `evenDraw` swings out right (past the top-left corner first), an
    // odd draw to the left. `swingSteps` receives how often the swing was pulled in.
    [[nodiscard]] static ControlPoints BuildControlPoints(const Camera& camera, const Vector3& start,
                                                          const Vector3& end, bool evenDraw, float xfactor,
                                                          float factorLerp, int* swingSteps = nullptr);
    // Where the head stands at fraction t of the flight (eased, as it flies).
    [[nodiscard]] static Vector3 PointOnCurve(const ControlPoints& points, float t);
    // The two points the curve is reduced to at t: the head flies along them.
    [[nodiscard]] static std::pair<Vector3, Vector3> LastTwoPoints(const ControlPoints& points, float t);

    [[nodiscard]] bool IsFlying() const { return flight.has_value() && !flight->arrived; }
    // A flight is in progress: flying, or in the 3 s after its burst.
    [[nodiscard]] bool HasFlight() const { return flight.has_value(); }

protected:
    void OnUpdate() override;

private:
    struct Flight {
        ControlPoints points;
        float t = 0;
        std::function<void()> onArrival;
        bool arrived = false;
        double endsAt = 0;
        uint64_t lastStepFrame = 0;
    };
    void Step();
    void StopFlight();

    std::optional<Flight> flight;
};
