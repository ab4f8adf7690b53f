/*
 * Keeps one process-wide list of shared services, which lookups scan from the front, so
 * registration order decides which of two matching services is found.
 */
#include "framework/core/ServiceLocator.h"

#include "framework/core/GlobalLogger.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

std::unique_ptr<ServiceLocator::Registry> ServiceLocator::instance;

ServiceNotFoundError::ServiceNotFoundError(const std::string& typeName)
    : std::runtime_error("Service of type '" + typeName + "' could not be found.") {}

// __cxa_demangle allocates its result with malloc, so the pointer releases it with free. If
// demangling fails, the raw type name is returned.
std::string detail::ReadableTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

void ServiceLocator::Init() {
    if (!instance) instance = std::make_unique<Registry>();
}

void ServiceLocator::Clear() { instance.reset(); }

void ServiceLocator::Register(std::shared_ptr<IService> service) {
    if (!instance) {
        // A registration before the first Init would otherwise be lost; start the registry here.
        GlobalLogger::LogWarning("ServiceLocator.Register before Init: creating the registry");
        Init();
    }
    instance->services.push_back(std::move(service));
}

// The caller gets a copy of the list, so later registrations or removals do not disturb a loop
// over it.
std::vector<std::shared_ptr<IService>> ServiceLocator::Services() {
    return instance ? instance->services : std::vector<std::shared_ptr<IService>>{};
}

// Matches by address. It needs a registry, which UnRegister ensures by calling Find first, as that
// throws without one.
void ServiceLocator::RemoveObject(const IService* service) {
    auto& services = instance->services;
    const auto it = std::find_if(services.begin(), services.end(),
                                 [service](const auto& held) { return held.get() == service; });
    if (it != services.end()) services.erase(it);
}
