// The tween kinds of a GameObject's own transform.
#include "engine/GameObject.h"
#include "engine/Tween.h"

namespace {


// Captures the object by raw pointer, which works because the object is also passed as the target:
// the pool checks that the target is alive before it calls either function. The start vector is
// read through get when the delay ends, and each step writes all three components.
Tween VectorTween(GameObject& object, Vector3 (*get)(const GameObject&), void (*set)(GameObject&, const Vector3&),
                  const Vector3& end, double duration) {
    GameObject* o = &object;
    return Tween::To(
        o, [o, get] { return get(*o); }, [o, set](const Vector3& v) { set(*o, v); }, end, duration);
}

// One axis of a vector property; the other axes are left as they are at every step.
Tween AxisTween(GameObject& object, Vector3 (*get)(const GameObject&), void (*set)(GameObject&, const Vector3&),
                Axis axis, float end, double duration) {
    GameObject* o = &object;
    // The enumerator is used as an index, so Axis values must match the component order of
    // Vector3.
    int a = static_cast<int>(axis);
    return Tween::To(
        o, [o, get, a] { return get(*o)[a]; },
        [o, get, set, a](float v) {
            // Reading afresh at each step lets tweens on different axes overlap: with the object
            // at (3, 4, 5), writing 9 to index 1 gives (3, 9, 5).
            Vector3 value = get(*o);
            value[a] = v;
            set(*o, value);
        },
        end, duration);
}

// These wrappers give each property the same plain function signature, so a getter and setter pair
// can be passed as function pointers.
Vector3 WorldPosition(const GameObject& o) { return o.Position(); }
void SetWorldPosition(GameObject& o, const Vector3& v) { o.SetPosition(v); }
Vector3 LocalPosition(const GameObject& o) { return o.LocalPosition(); }
void SetLocalPosition(GameObject& o, const Vector3& v) { o.SetLocalPosition(v); }
Vector3 LocalScale(const GameObject& o) { return o.LocalScale(); }
void SetLocalScale(GameObject& o, const Vector3& v) { o.SetLocalScale(v); }
Vector3 WorldAngles(const GameObject& o) { return o.EulerAngles(); }
void SetWorldAngles(GameObject& o, const Vector3& v) { o.SetEulerAngles(v); }
Vector3 LocalAngles(const GameObject& o) { return o.LocalEulerAngles(); }
void SetLocalAngles(GameObject& o, const Vector3& v) { o.SetLocalEulerAngles(v); }

}  // namespace

Tween Tween::Move(GameObject& object, const Vector3& position, double duration) {
    return VectorTween(object, WorldPosition, SetWorldPosition, position, duration);
}

Tween Tween::MoveAxis(GameObject& object, Axis axis, float value, double duration) {
    return AxisTween(object, WorldPosition, SetWorldPosition, axis, value, duration);
}

Tween Tween::LocalMove(GameObject& object, const Vector3& position, double duration) {
    return VectorTween(object, LocalPosition, SetLocalPosition, position, duration);
}

Tween Tween::LocalMoveAxis(GameObject& object, Axis axis, float value, double duration) {
    return AxisTween(object, LocalPosition, SetLocalPosition, axis, value, duration);
}

Tween Tween::Scale(GameObject& object, const Vector3& scale, double duration) {
    return VectorTween(object, LocalScale, SetLocalScale, scale, duration);
}

Tween Tween::Scale(GameObject& object, float uniform, double duration) {
    // The start stays per axis: from (1, 2, 1) to a uniform 2, a linear tween is at (1.5, 2, 1.5)
    // halfway.
    return Scale(object, Vector3(uniform, uniform, uniform), duration);
}

Tween Tween::ScaleAxis(GameObject& object, Axis axis, float value, double duration) {
    return AxisTween(object, LocalScale, SetLocalScale, axis, value, duration);
}

// No shortest way is sought: from 350 to 10 degrees a linear tween passes 180 halfway.
Tween Tween::Rotate(GameObject& object, const Vector3& eulerAngles, double duration) {
    return VectorTween(object, WorldAngles, SetWorldAngles, eulerAngles, duration);
}

Tween Tween::LocalRotate(GameObject& object, const Vector3& eulerAngles, double duration) {
    return VectorTween(object, LocalAngles, SetLocalAngles, eulerAngles, duration);
}
