#pragma once
// Weak handles to engine objects. Code outside a node keeps hold of it only through a WeakRef,
// which turns empty the moment the object is deleted, so a late callback, tween or task can
// check before it touches anything.
//
//   auto self = WeakRef(this);
//   co_await something;
//   if (!self) co_return;   // gone while we waited
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace detail {
// Shared between an object and its weak handles; outlives the object while handles exist.
struct Lifeline {
    bool alive = true;
};
}  // namespace detail

// Base of every object a WeakRef can point to (GameObject, Component, services that want it).
class WeakReferable {
public:
    WeakReferable() = default;
    // A copy is a different object with handles of its own.
    WeakReferable(const WeakReferable&) {}
    WeakReferable& operator=(const WeakReferable&) { return *this; }

    // Created on first use, so objects nobody holds weakly pay nothing.
    const std::shared_ptr<detail::Lifeline>& Lifeline() const {
        if (!lifeline) lifeline = std::make_shared<detail::Lifeline>();
        return lifeline;
    }

protected:
    ~WeakReferable() {
        if (lifeline) lifeline->alive = false;
    }

private:
    mutable std::shared_ptr<detail::Lifeline> lifeline;
};

template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}  // NOLINT: implicit, like a null pointer
    WeakRef(T* object) : object(object), lifeline(object ? object->Lifeline() : nullptr) {}  // NOLINT
    WeakRef(T& object) : WeakRef(&object) {}  // NOLINT

    template <typename U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    WeakRef(const WeakRef<U>& other) : object(other.object), lifeline(other.lifeline) {}  // NOLINT

    // The object, or null once it is gone.
    T* Get() const { return lifeline && lifeline->alive ? object : nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    // Dereferencing an empty handle is a programming error; it throws instead of crashing.
    T* operator->() const { return Require(); }
    T& operator*() const { return *Require(); }
    void Reset() {
        object = nullptr;
        lifeline.reset();
    }

    // Same object (a dead handle equals only handles of the same dead object).
    friend bool operator==(const WeakRef& a, const WeakRef& b) {
        return a.object == b.object && a.lifeline == b.lifeline;
    }
    friend bool operator==(const WeakRef& a, std::nullptr_t) { return !a; }

private:
    template <typename U>
    friend class WeakRef;

    T* Require() const {
        T* p = Get();
        if (!p) throw std::logic_error("WeakRef used after its object was destroyed");
        return p;
    }

    T* object = nullptr;
    std::shared_ptr<detail::Lifeline> lifeline;
};

template <typename T>
WeakRef(T*) -> WeakRef<T>;
template <typename T>
WeakRef(T&) -> WeakRef<T>;
