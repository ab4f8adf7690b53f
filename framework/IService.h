#pragma once
// The marker that every service found through ServiceLocator carries.
class IService {
public:
    virtual ~IService() = default;
};
