/*
 * Moves one state forward in time, calling its events and writing its curve values onto game
 * objects as it goes. Each frame runs through Advance, which looks for a transition, works out the
 * time step, calls the events that the step passes, applies the curves at the new time and looks
 * for a transition again. Play and transitions both change state through Enter. The state is held
 * by name and looked up in the controller at each use, so an event handler may change it in
 * mid-step, and the code checks for that after calling events.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/MainLoop.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/SpriteRenderer.h"

// Keys must be in ascending time order. Outside their range the first or last value holds, and a
// curve without keys gives 0. Two keys at one time make a jump: with (0, 0), (1, 10), (1, 20), (2,
// 30), time 1 gives 10 and time 1.5 gives 25.
float AnimationCurve::Evaluate(float at) const {
    if (keys.empty()) return 0;
    if (at <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (at <= keys[i].first) {
            float span = keys[i].first - keys[i - 1].first;
            float t = span > 0 ? (at - keys[i - 1].first) / span : 1;
            return keys[i - 1].second + (keys[i].second - keys[i - 1].second) * t;
        }
    }
    return keys.back().second;
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const auto& s : states) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const auto& p : parameters) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

const AnimatorState* Animator::Current() const { return controller ? controller->FindState(stateName) : nullptr; }

// A looping state wraps its time in Advance, so an exitTime above 1 is not reached by playing it.
float Animator::NormalizedTime() const {
    const AnimatorState* state = Current();
    return state && state->Length() > 0 ? time / state->Length() : 0;
}

void Animator::OnEnabled() {
    // An animator that is enabled again keeps its state and time; the default state is entered
    // only when there is no current one.
    if (controller && !Current() && !controller->states.empty()) Enter(controller->states.front(), 0);
}

void Animator::OnUpdate() {
    auto* loop = MainLoop::Current();
    if (loop) Advance(static_cast<float>(useUnscaledTime ? loop->UnscaledDeltaTime() : loop->DeltaTime()));
}

void Animator::Play(std::string_view name, float normalizedTime) {
    const AnimatorState* state = controller ? controller->FindState(name) : nullptr;
    if (!state) {
        Console::Warning("Animator on \"" + GetGameObject().Name() + "\": no state \"" + std::string(name) + "\"");
        return;
    }
    Enter(*state, std::max(normalizedTime, 0.0f) * state->Length());
}

// Entering the current state again restarts it. The curves are applied at once, so the new pose
// doesn't wait for the next Advance; the events do.
void Animator::Enter(const AnimatorState& state, float startTime) {
    stateName = state.name;
    time = startTime;
    fresh = true;
    ApplyCurves(state, time);
}

bool Animator::SetParameter(std::string_view name, AnimatorParameterType type, float value) {
    const AnimatorParameter* p = controller ? controller->FindParameter(name) : nullptr;
    // The type must match the declared one, although all kinds are stored as float. An int beyond
    // 24 bits is therefore rounded: 16777217 is kept as 16777216.
    if (!p || p->type != type) {
        Console::Warning("Animator on \"" + GetGameObject().Name() + "\": no parameter \"" + std::string(name) +
                         "\" of that kind");
        return false;
    }
    values[std::string(name)] = value;
    return true;
}

void Animator::SetTrigger(std::string_view name) { SetParameter(name, AnimatorParameterType::Trigger, 1); }
void Animator::ResetTrigger(std::string_view name) { SetParameter(name, AnimatorParameterType::Trigger, 0); }
void Animator::SetBool(std::string_view name, bool value) { SetParameter(name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f); }
void Animator::SetInteger(std::string_view name, int value) {
    SetParameter(name, AnimatorParameterType::Int, static_cast<float>(value));
}
void Animator::SetFloat(std::string_view name, float value) { SetParameter(name, AnimatorParameterType::Float, value); }

// A value that was set wins over the controller's default. An unknown name reads as 0 without a
// log line, so an IfNot condition on it holds.
float Animator::GetFloat(std::string_view name) const {
    if (auto it = values.find(name); it != values.end()) return it->second;
    const AnimatorParameter* p = controller ? controller->FindParameter(name) : nullptr;
    return p ? p->defaultValue : 0;
}
bool Animator::GetBool(std::string_view name) const { return GetFloat(name) != 0; }
int Animator::GetInteger(std::string_view name) const { return static_cast<int>(std::lround(GetFloat(name))); }

bool Animator::Holds(const AnimatorCondition& c) const {
    float v = GetFloat(c.parameter);
    switch (c.mode) {
        case AnimatorCondition::Mode::If: return v != 0;
        case AnimatorCondition::Mode::IfNot: return v == 0;
        case AnimatorCondition::Mode::Greater: return v > c.threshold;
        case AnimatorCondition::Mode::Less: return v < c.threshold;
        case AnimatorCondition::Mode::Equals: return v == c.threshold;
        case AnimatorCondition::Mode::NotEqual: return v != c.threshold;
    }
    return false;
}

// The order of the list is the priority: the first transition that passes every check is taken,
// and at most one per call.
bool Animator::TakeTransition() {
    if (!controller) return false;
    for (const auto& t : controller->transitions) {
        if (!t.from.empty() && t.from != stateName) continue;
        if (t.from.empty() && t.to == stateName && t.conditions.empty()) continue;  // would loop on itself
        if (t.hasExitTime && NormalizedTime() < t.exitTime) continue;
        if (!t.hasExitTime && t.conditions.empty()) continue;
        if (!std::all_of(t.conditions.begin(), t.conditions.end(), [this](const AnimatorCondition& c) { return Holds(c); })) continue;
        // The target is looked up before the triggers are cleared, so a transition to an unknown
        // state uses none up.
        const AnimatorState* target = controller->FindState(t.to);
        if (!target) continue;
        for (const auto& c : t.conditions) {
            const AnimatorParameter* p = controller->FindParameter(c.parameter);
            if (p && p->type == AnimatorParameterType::Trigger) values[c.parameter] = 0;
        }
        Enter(*target, 0);
        return true;
    }
    return false;
}

void Animator::Advance(float seconds) {
    if (!controller) return;
    // Parameters set since the last step take effect before time moves, so the step is spent in
    // the new state.
    TakeTransition();
    const AnimatorState* state = Current();
    if (!state) return;
    float length = state->Length();
    // Speeds read from a file may multiply past a float's range: such a step stands still.
    float step = seconds * speed * state->speed;
    if (!std::isfinite(step) || step < 0) step = 0;
    // FireEvents leaves out its lower bound, so a start of -1 lets an event at time 0 be called.
    float from = fresh ? -1.0f : time;
    fresh = false;
    float to = time + step;
    if (state->Loops() && length > 0) {
        // A clip much shorter than the step would be passed over countless times: the whole
        // passes beyond a few are left out, keeping where in the clip the step ends.
        constexpr float kMostPasses = 8;
        // With length 0.5 and a target time of 10.2, this gives 3.5 + 0.2 = 3.7: seven wraps, then
        // a stop at 0.2. It also keeps the loop below finite, since subtracting a small length
        // from a huge float may leave it unchanged.
        if (to > length * kMostPasses) to = length * (kMostPasses - 1) + std::fmod(to, length);
        // Every pass over the end calls the events again from the start.
        while (to > length) {
            FireEvents(*state, from, length);
            if (Current() != state) return;  // an event moved the animator on
            from = -1;
            to -= length;
        }
    } else {
        // A state that doesn't loop rests at its end; from and to are then equal, so no event
        // repeats.
        to = std::min(to, std::max(length, 0.0f));
    }
    FireEvents(*state, from, to);
    // Returning before time is written keeps the start time that Enter gave the new state.
    if (Current() != state) return;
    time = to;
    ApplyCurves(*state, time);
    // An exit time reached in this step is acted on now rather than a frame later.
    TakeTransition();
}

// Calls the events with from < time <= to, so adjoining steps neither miss nor repeat one: an
// event at 0.5 belongs to the step 0.4 to 0.5, not to 0.5 to 0.6. Events are called in list order,
// not sorted by time.
void Animator::FireEvents(const AnimatorState& state, float from, float to) {
    if (!state.clip) return;
    // This must be a copy, since a handler that calls Play changes stateName itself.
    const std::string entered = stateName;
    for (const auto& event : state.clip->events) {
        if (!(event.time > from && event.time <= to)) continue;
        bool taken = false;
        // Every enabled receiver is offered the event, even after one has taken it. A disabled one
        // doesn't count, so the warning can appear although it knows the name.
        for (auto* receiver : GetGameObject().GetComponents<IAnimationEventReceiver>()) {
            if (dynamic_cast<Component*>(receiver)->IsActiveAndEnabled() && receiver->OnAnimationEvent(event)) taken = true;
        }
        if (!taken) {
            Console::Warning("Animator on \"" + GetGameObject().Name() + "\": nothing takes the event \"" +
                             event.functionName + "\" of clip \"" + state.clip->name + "\"");
        }
        if (stateName != entered) return;
    }
}

void Animator::ApplyCurves(const AnimatorState& state, float at) {
    if (!state.clip) return;
    for (const auto& curve : state.clip->curves) {
        GameObject* target = curve.path.empty() ? &GetGameObject() : GetGameObject().Find(curve.path);
        if (!target) continue;
        float v = curve.Evaluate(at);
        // Read anew for each curve, so that separate X and Y curves on one object add up instead
        // of undoing each other.
        Vector3 p = target->LocalPosition(), s = target->LocalScale(), r = target->LocalEulerAngles();
        switch (curve.property) {
            case AnimatedProperty::LocalPositionX: target->SetLocalPosition({v, p.y, p.z}); break;
            case AnimatedProperty::LocalPositionY: target->SetLocalPosition({p.x, v, p.z}); break;
            case AnimatedProperty::AnchoredPositionX:
            case AnimatedProperty::AnchoredPositionY:
                if (auto* rt = target->GetComponent<RectTransform>()) {
                    Vector2 a = rt->AnchoredPosition();
                    rt->SetAnchoredPosition(curve.property == AnimatedProperty::AnchoredPositionX ? Vector2(v, a.y) : Vector2(a.x, v));
                }
                break;
            case AnimatedProperty::ScaleX: target->SetLocalScale({v, s.y, s.z}); break;
            case AnimatedProperty::ScaleY: target->SetLocalScale({s.x, v, s.z}); break;
            case AnimatedProperty::ScaleXY: target->SetLocalScale({v, v, s.z}); break;
            case AnimatedProperty::RotationZ: target->SetLocalEulerAngles({r.x, r.y, v}); break;
            case AnimatedProperty::Alpha:
                // These aren't alternatives: an object that has several of these components gets
                // the alpha on each.
                if (auto* g = target->GetComponent<Graphic>()) g->color.a = v;
                if (auto* sr = target->GetComponent<SpriteRenderer>()) sr->color.a = v;
                if (auto* cg = target->GetComponent<CanvasGroup>()) cg->alpha = v;
                break;
            case AnimatedProperty::FillAmount:
                if (auto* image = target->GetComponent<Image>()) image->fillAmount = v;
                break;
            case AnimatedProperty::Active:
                // The animator's own object is left alone, so this property works only on
                // children.
                if (target != &GetGameObject()) target->SetActive(v >= 0.5f);
                break;
        }
    }
}

// Each name holds one function, and binding it again replaces the earlier one. The function must
// not be empty, as calling an empty one throws.
void AnimationEventRelay::Bind(std::string functionName, std::function<void(const AnimationEvent&)> call) {
    calls[std::move(functionName)] = std::move(call);
}

bool AnimationEventRelay::OnAnimationEvent(const AnimationEvent& event) {
    auto it = calls.find(event.functionName);
    if (it == calls.end()) return false;
    auto call = it->second;  // the call may rebind
    call(event);
    return true;
}
