#pragma once
// The marker that every service found through ServiceLocator carries.
class IService {
public:
    virtual ~IService() = default;
    // Called when a reset of the services drops this one from the registry: a service that owns
    // a connection, a timer or a subscription ends it here, so the old service cannot act on the
    // new registry's behalf. Objects that still hold the service may go on reading it.
    virtual void Shutdown() {}
};
