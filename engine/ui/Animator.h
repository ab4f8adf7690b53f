#pragma once
// Plays the states of its controller on the game clock: the current state's clip drives its
// curves and calls its events as the clip's time passes them; transitions move to another state
// when their conditions hold (a trigger is used up by the transition it fires). Events call
// OnAnimationEvent on every receiver on the animator's object; an event that no receiver takes
// is logged. Unknown states and parameters are logged and ignored.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/ui/AnimationClip.h"

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    // True when the receiver knows the event.
    virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;
    bool useUnscaledTime = false;

    // Starts `state` from `normalizedTime` (a share of its length).
    void Play(std::string_view state, float normalizedTime = 0);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    [[nodiscard]] bool GetBool(std::string_view name) const;
    [[nodiscard]] int GetInteger(std::string_view name) const;
    [[nodiscard]] float GetFloat(std::string_view name) const;

    [[nodiscard]] const std::string& CurrentStateName() const { return stateName; }
    [[nodiscard]] bool IsInState(std::string_view name) const { return stateName == name; }
    // Seconds into the current state.
    [[nodiscard]] float StateTime() const { return time; }
    [[nodiscard]] float NormalizedTime() const;

    // Advances by `seconds`; the frame does it with its delta time.
    void Advance(float seconds);

protected:
    void OnEnabled() override;
    void OnUpdate() override;

private:
    const AnimatorState* Current() const;
    bool SetParameter(std::string_view name, AnimatorParameterType type, float value);
    void Enter(const AnimatorState& state, float startTime);
    void FireEvents(const AnimatorState& state, float from, float to);
    void ApplyCurves(const AnimatorState& state, float at);
    bool TakeTransition();
    bool Holds(const AnimatorCondition& condition) const;

    std::string stateName;
    float time = 0;
    bool fresh = false;  // the state was just entered: events at its time 0 are still due
    std::map<std::string, float, std::less<>> values;
};

// Binds animation events to functions by name, for components whose methods the template wires.
class AnimationEventRelay : public Component, public IAnimationEventReceiver {
public:
    void Bind(std::string functionName, std::function<void(const AnimationEvent&)> call);
    bool OnAnimationEvent(const AnimationEvent& event) override;

private:
    std::map<std::string, std::function<void(const AnimationEvent&)>, std::less<>> calls;
};
