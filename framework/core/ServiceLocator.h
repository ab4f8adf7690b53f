#pragma once
// The process-wide registry of service objects, found by type. Services are shared: a screen
// that looked one up keeps it alive after a reset has replaced the registry.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/core/IService.h"

// Thrown by Find and UnRegister when no registered service is of the asked type.
class ServiceNotFoundError : public std::runtime_error {
public:
    explicit ServiceNotFoundError(const std::string& typeName);
};

namespace detail {
[[nodiscard]] std::string ReadableTypeName(const std::type_info& type);
}

class ServiceLocator {
public:
    // Creates an empty registry when none exists.
    static void Init();
    // Drops the registry; services held elsewhere stay alive.
    static void Clear();
    [[nodiscard]] static bool IsInitialized() { return instance != nullptr; }

    // Appends without a check for the same type: lookups then find the earlier one.
    static void Register(std::shared_ptr<IService> service);

    // The first registered service that is a T (T itself or derived from it).
    template <typename T>
    [[nodiscard]] static std::shared_ptr<T> Find() {
        auto found = TryFind<T>();
        if (!found) throw ServiceNotFoundError(detail::ReadableTypeName(typeid(T)));
        return found;
    }

    // As Find, but empty instead of an error; for callers that have a sensible road without it.
    template <typename T>
    [[nodiscard]] static std::shared_ptr<T> TryFind() {
        if (!instance) return nullptr;
        for (const auto& service : instance->services) {
            if (auto typed = std::dynamic_pointer_cast<T>(service)) return typed;
        }
        return nullptr;
    }

    // Removes the one object that Find would return.
    template <typename T>
    static void UnRegister() {
        RemoveObject(Find<T>().get());
    }

    // The registered services in registration order; empty without a registry.
    [[nodiscard]] static std::vector<std::shared_ptr<IService>> Services();

private:
    struct Registry {
        std::vector<std::shared_ptr<IService>> services;
    };
    static void RemoveObject(const IService* service);

    static std::unique_ptr<Registry> instance;
};
