#pragma once
// Tweens: a property of an object moving to a value over time, delayed calls, and sequences of
// them. They run in the main loop's Tweens phase (see TweenSystem.h, which owns them).
//
//   Tween::Scale(banner, {1.1f, 1.1f, 1.1f}, 0.5).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
//   Sequence::Create(this).Append(Tween::LocalMove(*row, {500, 0}, 0.2)).AppendInterval(0.2)
//       .AppendCallback([this] { ... });
//
// Every tween may have a target: it reads and writes the target's property only while the
// target lives, and is killed (its callbacks never run again) when the target goes. A tween
// starts playing in the next Tweens phase; it takes its start value when its delay ends.
// Without SetEase a tween is linear. A handle is a small value; a stale handle does nothing.
#include <concepts>
#include <functional>
#include <memory>
#include <utility>

#include "engine/Color.h"
#include "engine/Ease.h"
#include "engine/Task.h"
#include "engine/TweenPool.h"
#include "engine/Vector3.h"
#include "engine/WeakRef.h"

class GameObject;
class Tween;
class Sequence;

// What the colour kinds need of a target (images, texts and sprite renderers): a GetColor and
// SetColor pair, or a plain `color` field.
template <typename T>
concept ColorAccessors = requires(T& t, Color c) {
    { t.GetColor() } -> std::convertible_to<Color>;
    t.SetColor(c);
};
template <typename T>
concept ColorField = requires(T& t) {
    { t.color } -> std::same_as<Color&>;
};
template <typename T>
concept ColorTweenTarget = std::derived_from<T, WeakReferable> && (ColorAccessors<T> || ColorField<T>);
// What the anchored-position kinds need (the UI layer's rect transforms).
template <typename T>
concept AnchoredTweenTarget = std::derived_from<T, WeakReferable> && requires(T& t, Vector2 v) {
    { t.AnchoredPosition() } -> std::convertible_to<Vector2>;
    t.SetAnchoredPosition(v);
};

namespace detail {

// How a value is carried in a tween's channels.
template <typename Value>
struct TweenChannels;
template <>
struct TweenChannels<float> {
    static constexpr uint8_t kCount = 1;
    static void Pack(float v, float* out) { out[0] = v; }
    static float Unpack(const float* in) { return in[0]; }
};
template <>
struct TweenChannels<Vector2> {
    static constexpr uint8_t kCount = 2;
    static void Pack(const Vector2& v, float* out) { out[0] = v.x, out[1] = v.y; }
    static Vector2 Unpack(const float* in) { return {in[0], in[1]}; }
};
template <>
struct TweenChannels<Vector3> {
    static constexpr uint8_t kCount = 3;
    static void Pack(const Vector3& v, float* out) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }
    static Vector3 Unpack(const float* in) { return {in[0], in[1], in[2]}; }
};
template <>
struct TweenChannels<Color> {
    static constexpr uint8_t kCount = 4;
    static void Pack(const Color& v, float* out) { out[0] = v.r, out[1] = v.g, out[2] = v.b, out[3] = v.a; }
    static Color Unpack(const float* in) { return {in[0], in[1], in[2], in[3]}; }
};

template <typename T>
Color ReadColor(T& t) {
    if constexpr (ColorAccessors<T>) return static_cast<Color>(t.GetColor());
    else return t.color;
}
template <typename T>
void WriteColor(T& t, const Color& c) {
    if constexpr (ColorAccessors<T>) t.SetColor(c);
    else t.color = c;
}

// The part of a handle common to tweens and sequences.
class TweenHandle {
public:
    TweenId Id() const { return id; }
    // Exists and has neither completed nor been killed.
    bool IsActive() const;
    // Active and past its delay.
    bool IsPlaying() const;
    // Stops it where it is; with `complete`, first jumps to the end (its callbacks run).
    void Kill(bool complete = false);
    // Jumps to the end at once: a sequence plays through every child, so their start and
    // complete callbacks run in order; then OnComplete. An endless loop ends with the current one.
    void Complete();
    // Finishes when the tween completes or is killed (at once when it is no longer active);
    // cancelled if the tween system goes first.
    Task<void> WaitForCompletion() const;
    // Its whole length with every loop (the delay excluded); infinite for endless loops.
    double Duration() const;

protected:
    TweenHandle() = default;
    TweenHandle(std::weak_ptr<TweenPool> pool, TweenId id) : pool(std::move(pool)), id(id) {}
    // Changes the record while it can be configured; `beforeStart` settings are refused (logged)
    // once it plays or sits inside a sequence.
    void Configure(const char* what, bool beforeStart, const std::function<void(TweenRecord&)>& change) const;

    std::weak_ptr<TweenPool> pool;
    TweenId id = 0;

    friend class ::Sequence;
};

}  // namespace detail

template <typename Self>
class TweenControls : public detail::TweenHandle {
public:
    Self& SetEase(Ease ease) {
        Configure("SetEase", false, [ease](detail::TweenRecord& r) { r.ease = ease; });
        return Me();
    }
    Self& SetDelay(double seconds) {
        Configure("SetDelay", true, [seconds](detail::TweenRecord& r) { r.delay = seconds > 0 ? seconds : 0; });
        return Me();
    }
    // `loops` < 0 repeats for ever.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Configure("SetLoops", true, [loops, type](detail::TweenRecord& r) {
            r.loops = loops < 0 ? -1 : loops == 0 ? 1 : loops;
            r.loopType = type;
        });
        return Me();
    }
    // Runs on real time, unaffected by the game's time scale.
    Self& SetRealtime(bool realtime = true) {
        Configure("SetRealtime", true, [realtime](detail::TweenRecord& r) { r.realtime = realtime; });
        return Me();
    }
    // The end value is taken as an offset from the start value.
    Self& SetRelative(bool relative = true) {
        Configure("SetRelative", true, [relative](detail::TweenRecord& r) { r.relative = relative; });
        return Me();
    }
    // When the delay is over and it starts playing.
    Self& OnStart(std::function<void()> callback) {
        Configure("OnStart", false, [&](detail::TweenRecord& r) { r.onStart = std::move(callback); });
        return Me();
    }
    // After every step it plays.
    Self& OnUpdate(std::function<void()> callback) {
        Configure("OnUpdate", false, [&](detail::TweenRecord& r) { r.onUpdate = std::move(callback); });
        return Me();
    }
    // When it reaches its end (never for endless loops, unless completed at once).
    Self& OnComplete(std::function<void()> callback) {
        Configure("OnComplete", false, [&](detail::TweenRecord& r) { r.onComplete = std::move(callback); });
        return Me();
    }

protected:
    using TweenHandle::TweenHandle;

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

class Tween : public TweenControls<Tween> {
public:
    Tween() = default;

    // --- the generic kind: any property reached through a getter and a setter. Both are called
    // only while `target` lives (null: bound to nothing, the caller answers for the captures).
    template <typename Value, typename Getter, typename Setter>
    static Tween To(const WeakReferable* target, Getter getter, Setter setter, Value endValue, double duration);
    // A number from `from` to `to`, handed to `step` at every step.
    static Tween Float(const WeakReferable* target, float from, float to, double duration,
                       std::function<void(float)> step);
    // Calls `call` once `seconds` have passed (a tween without a property).
    static Tween DelayedCall(const WeakReferable* target, double seconds, std::function<void()> call);

    // --- a GameObject's transform
    static Tween Move(GameObject& object, const Vector3& position, double duration);  // world position
    static Tween MoveAxis(GameObject& object, Axis axis, float value, double duration);
    static Tween LocalMove(GameObject& object, const Vector3& position, double duration);
    static Tween LocalMoveAxis(GameObject& object, Axis axis, float value, double duration);
    static Tween Scale(GameObject& object, const Vector3& scale, double duration);
    static Tween Scale(GameObject& object, float uniform, double duration);
    static Tween ScaleAxis(GameObject& object, Axis axis, float value, double duration);
    // Euler angles in degrees, interpolated as numbers: -360 about z is a full turn.
    static Tween Rotate(GameObject& object, const Vector3& eulerAngles, double duration);
    static Tween LocalRotate(GameObject& object, const Vector3& eulerAngles, double duration);

    // --- properties of the UI layer
    template <ColorTweenTarget T>
    static Tween ColorTo(T& target, const Color& color, double duration);
    template <ColorTweenTarget T>
    static Tween Fade(T& target, float alpha, double duration);
    template <AnchoredTweenTarget T>
    static Tween AnchoredMove(T& target, const Vector2& position, double duration);
    template <AnchoredTweenTarget T>
    static Tween AnchoredMoveAxis(T& target, Axis axis, float value, double duration);

private:
    friend class Sequence;
    using TweenControls::TweenControls;
    static Tween Create(detail::NewTweener recipe);
    static Tween CreateCallback(const WeakReferable* target, double seconds, std::function<void()> call);
};

// Tweens placed on one timeline. A sequence is built before it first plays (in the frame it was
// created) and the tweens put into it are played by it alone.
class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;
    static Sequence Create(const WeakReferable* target = nullptr);

    // At the end of what is there so far.
    Sequence& Append(const detail::TweenHandle& tween);
    // Starting together with the tween added last.
    Sequence& Join(const detail::TweenHandle& tween);
    // At `seconds` from the start.
    Sequence& Insert(double seconds, const detail::TweenHandle& tween);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(double seconds, std::function<void()> callback);

    // A plain handle to it, to keep beside other tweens.
    operator Tween() const { return Tween(pool, id); }  // NOLINT: implicit on purpose

private:
    using TweenControls::TweenControls;
    Sequence& Place(const detail::TweenHandle& tween, double at, bool join);
};

// ---------------------------------------------------------------------------------------------

template <typename Value, typename Getter, typename Setter>
Tween Tween::To(const WeakReferable* target, Getter getter, Setter setter, Value endValue, double duration) {
    using Channels = detail::TweenChannels<Value>;
    detail::NewTweener recipe;
    recipe.target = target;
    recipe.channels = Channels::kCount;
    Channels::Pack(endValue, recipe.to);
    recipe.duration = duration;
    recipe.read = [get = std::move(getter)](float* out) { Channels::Pack(static_cast<Value>(get()), out); };
    recipe.write = [set = std::move(setter)](const float* in) { set(Channels::Unpack(in)); };
    return Create(std::move(recipe));
}

template <ColorTweenTarget T>
Tween Tween::ColorTo(T& target, const Color& color, double duration) {
    T* t = &target;
    return To(
        t, [t] { return detail::ReadColor(*t); }, [t](const Color& c) { detail::WriteColor(*t, c); }, color,
        duration);
}

template <ColorTweenTarget T>
Tween Tween::Fade(T& target, float alpha, double duration) {
    T* t = &target;
    return To(
        t, [t] { return detail::ReadColor(*t).a; },
        [t](float a) { detail::WriteColor(*t, detail::ReadColor(*t).WithAlpha(a)); }, alpha, duration);
}

template <AnchoredTweenTarget T>
Tween Tween::AnchoredMove(T& target, const Vector2& position, double duration) {
    T* t = &target;
    return To(
        t, [t] { return static_cast<Vector2>(t->AnchoredPosition()); },
        [t](const Vector2& p) { t->SetAnchoredPosition(p); }, position, duration);
}

template <AnchoredTweenTarget T>
Tween Tween::AnchoredMoveAxis(T& target, Axis axis, float value, double duration) {
    T* t = &target;
    int a = axis == Axis::Y ? 1 : 0;
    return To(
        t, [t, a] { return Vector3(static_cast<Vector2>(t->AnchoredPosition()))[a]; },
        [t, a](float v) {
            Vector3 p(static_cast<Vector2>(t->AnchoredPosition()));
            p[a] = v;
            t->SetAnchoredPosition(p.XY());
        },
        value, duration);
}
