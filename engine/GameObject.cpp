/*
 * Maintains the object tree and derives world placement from local values. An object stores only
 * its local position, angles and scale; world values are recomputed through the parents on each
 * call, so moving an ancestor leaves nothing to refresh. Positions go through composed placements,
 * in which only rotation about z counts, while world angles are summed and scales multiplied axis
 * by axis. Changes to the parent, the active flag or the component list are made first and then
 * passed to the scene.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Console.h"
#include "engine/Scene.h"

// Component's constructor reads its owner from here and throws when it is null. It is one shared
// slot, so components must not be constructed on several threads at once.
GameObject*& detail::ConstructingOwner() {
    static GameObject* owner = nullptr;
    return owner;
}

namespace {

// The placement of an object in its parent's space, restricted to what composes: a 2x2 linear
// part (rotation about z times scale) and a translation in the plane, and an affine z.
struct Placement {
    float a = 1, b = 0, c = 0, d = 1;  // x' = a x + b y + tx ; y' = c x + d y + ty
    float tx = 0, ty = 0;
    float sz = 1, tz = 0;  // z' = sz z + tz

    // Scale applies first, then rotation, then translation: with 90 degrees and scale (2, 1), the
    // point (1, 0) becomes (2, 0) and then (0, 2).
    static Placement Of(const Vector3& position, float rotationZDegrees, const Vector3& scale) {
        double radians = rotationZDegrees * std::numbers::pi / 180.0;
        auto cosine = static_cast<float>(std::cos(radians));
        auto sine = static_cast<float>(std::sin(radians));
        return {cosine * scale.x, -sine * scale.y, sine * scale.x, cosine * scale.y, position.x, position.y,
                scale.z, position.z};
    }
    // this after inner: a point of the inner space, seen in this one's outer space.
    Placement Then(const Placement& inner) const {
        // The inner translation passes through the outer linear part before the outer translation
        // is added: outer scale 2 and tx 10 with inner tx 3 give tx 16.
        return {a * inner.a + b * inner.c, a * inner.b + b * inner.d, c * inner.a + d * inner.c,
                c * inner.b + d * inner.d, a * inner.tx + b * inner.ty + tx, c * inner.tx + d * inner.ty + ty,
                sz * inner.sz, sz * inner.tz + tz};
    }
    Vector3 Apply(const Vector3& p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty, sz * p.z + tz}; }
    // The inverse of Apply. A zero scale makes some points unreachable: those axes keep `keep`.
    Vector3 Unapply(const Vector3& p, Vector3 keep) const {
        // x and y are solved together, so a zero scale on either one makes both keep their old
        // values; z is handled on its own.
        float det = a * d - b * c;
        if (std::abs(det) > 1e-12f) {
            float x = p.x - tx, y = p.y - ty;
            keep.x = (d * x - b * y) / det;
            keep.y = (-c * x + a * y) / det;
        }
        if (sz != 0) keep.z = (p.z - tz) / sz;
        return keep;
    }
};

Placement WorldPlacement(const GameObject* object) {
    Placement world;
    for (const GameObject* node = object; node; node = node->Parent()) {
        // Climbs from the object to the root, wrapping the result so far in the next ancestor.
        // Composition depends on order, so the ancestor has to be the outer placement.
        world = Placement::Of(node->LocalPosition(), node->LocalEulerAngles().z, node->LocalScale()).Then(world);
    }
    return world;
}

}  // namespace

GameObject::GameObject(Scene& scene, std::string name) : scene(&scene), name(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then components newest first, while this object is still whole.
    while (!children.empty()) children.pop_back();
    while (!components.empty()) components.pop_back();
}

GameObject* GameObject::GetChild(size_t index) const { return index < children.size() ? children[index].get() : nullptr; }

GameObject& GameObject::CreateChild(std::string childName) { return scene->CreateObject(std::move(childName), this); }

// A refusal leaves the tree as it was, since the checks precede the changes. With an unchanged
// parent the object only moves to the end of its siblings.
bool GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent) {
        SetAsLastSibling();
        return true;
    }
    if (dying) {
        Console::Error("SetParent refused: \"" + name + "\" is being destroyed");
        return false;
    }
    // IsChildOf counts the object itself, so this also refuses an object as its own parent. A loop
    // here would make every walk up the parents endless.
    if (newParent && newParent->IsChildOf(*this)) {
        Console::Error("SetParent refused: \"" + newParent->name + "\" is inside \"" + name + "\"");
        return false;
    }
    if (newParent && newParent->scene != scene) {
        Console::Error("SetParent refused: \"" + name + "\" and its new parent belong to different scenes");
        return false;
    }
    // Read while the old parent is still set, because these values are computed through it.
    Vector3 worldPosition = Position();
    Vector3 worldAngles = EulerAngles();
    Vector3 worldScale = LossyScale();
    // `self` keeps the object alive while it is in neither list. SiblingsOf is called after the
    // parent changes, so that it yields the new list.
    auto self = scene->Detach(*this);
    parent = newParent;
    scene->SiblingsOf(*this).push_back(std::move(self));
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetEulerAngles(worldAngles);
        Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
        for (int axis = 0; axis < 3; ++axis) {
            // World scale 6 under a parent scale of 2 gives local 3. Under a zero parent scale no
            // local value would help, so the axis keeps its own.
            if (parentScale[axis] != 0) localScale[axis] = worldScale[axis] / parentScale[axis];
        }
    }
    // The new ancestors may differ in being active, so the whole subtree is checked again, once
    // its placement is final.
    scene->ReconcileSubtree(*this);
    return true;
}

size_t GameObject::SiblingIndex() const {
    auto& siblings = scene->SiblingsOf(const_cast<GameObject&>(*this));
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return i;
    }
    return 0;
}

void GameObject::SetSiblingIndex(size_t index) {
    auto& siblings = scene->SiblingsOf(*this);
    size_t from = SiblingIndex();
    // The index is the place after removal, limited to the last one: moving A to 1 in A B C gives
    // B A C.
    index = std::min(index, siblings.size() - 1);
    if (from == index) return;
    // Moved out before the erase, which would otherwise destroy the object.
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(scene->SiblingsOf(*this).size() - 1); }

// Takes the first child that matches at each level and never backtracks: if the first "a" has no
// "b", "a/b" gives null even when a second "a" has one. An empty path also gives null.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (node && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (step.empty()) continue;  // "a//b" and a trailing '/' name no extra level
        const GameObject* next = nullptr;
        for (const auto& child : node->children) {
            if (child->name == step) {
                next = child.get();
                break;
            }
        }
        node = next;
    }
    return node == this ? nullptr : const_cast<GameObject*>(node);
}

// Depth first: a match deep inside the first child wins over a later direct child.
GameObject* GameObject::FindDescendant(std::string_view childName) const {
    for (const auto& child : children) {
        if (child->name == childName) return child.get();
        if (auto* found = child->FindDescendant(childName)) return found;
    }
    return nullptr;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* node = this; node; node = node->parent) {
        if (node == &ancestor) return true;
    }
    return false;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    scene->ReconcileSubtree(*this);
}

void GameObject::SetSurvivesSceneReset(bool value) {
    if (value && parent) {
        Console::Warning("SetSurvivesSceneReset on \"" + name + "\": only root objects survive a scene reset");
    }
    // Stored even after the warning.
    survivesSceneReset = value;
}

void GameObject::Destroy(double delaySeconds) { scene->ScheduleDestroy(*this, delaySeconds); }

Component* GameObject::GetComponentAt(size_t index) const {
    return index < components.size() ? components[index].get() : nullptr;
}

void GameObject::Adopt(std::unique_ptr<Component> component) {
    // Taken before the move, which leaves `component` null. The component is already in the list
    // when the scene is told of it.
    Component& added = *component;
    components.push_back(std::move(component));
    scene->OnComponentAdded(added);
}

Vector3 GameObject::Position() const { return parent ? parent->TransformPoint(localPosition) : localPosition; }

void GameObject::SetPosition(const Vector3& world) {
    // Where the parent's scale cannot be inverted, the old local coordinate stays.
    localPosition = parent ? WorldPlacement(parent).Unapply(world, localPosition) : world;
}

// The sum is not wrapped: 270 under a parent at 270 reads 540.
Vector3 GameObject::EulerAngles() const {
    Vector3 angles = localEulerAngles;
    for (const GameObject* node = parent; node; node = node->parent) angles += node->localEulerAngles;
    return angles;
}

void GameObject::SetEulerAngles(const Vector3& world) {
    localEulerAngles = parent ? world - parent->EulerAngles() : world;
}

// Ignores rotation: a child turned 90 degrees under a parent scaled (2, 1, 1) still reports x as
// doubled.
Vector3 GameObject::LossyScale() const {
    Vector3 scale = localScale;
    for (const GameObject* node = parent; node; node = node->parent) scale = Vector3::Scale(scale, node->localScale);
    return scale;
}

Vector3 GameObject::TransformPoint(const Vector3& local) const { return WorldPlacement(this).Apply(local); }

Vector3 GameObject::InverseTransformPoint(const Vector3& world) const {
    // Axes that cannot be inverted come out as 0.
    return WorldPlacement(this).Unapply(world, Vector3::Zero());
}

CancellationToken GameObject::LifetimeToken() { return detail::LazyToken(lifetime, dying); }
