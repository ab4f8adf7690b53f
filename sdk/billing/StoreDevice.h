#pragma once
// What the phone tells about itself for the choice of how packs are paid: whether an app (a
// store) is installed, and whether its time zone is the home region. The desktop answers from
// the stored settings: every app counts as installed but those listed in
// "DESKTOP-MISSING-APPS" (package names separated by commas), and the home region holds unless
// "DESKTOP-HOME-REGION" is 0.
#include <set>
#include <string>

class IStoreDevice {
public:
    virtual ~IStoreDevice() = default;
    [[nodiscard]] virtual bool IsAppInstalled(const std::string& packageName) = 0;
    [[nodiscard]] virtual bool IsHomeTimeZone() = 0;
};

class DesktopStoreDevice final : public IStoreDevice {
public:
    static constexpr const char* kMissingAppsKey = "DESKTOP-MISSING-APPS";
    static constexpr const char* kHomeRegionKey = "DESKTOP-HOME-REGION";
    [[nodiscard]] bool IsAppInstalled(const std::string& packageName) override;
    [[nodiscard]] bool IsHomeTimeZone() override;
};

// For tests: the answers are the fields.
class FakeStoreDevice final : public IStoreDevice {
public:
    std::set<std::string> installed{"com.farsitel.bazaar", "ir.mservices.market"};
    bool homeTimeZone = true;
    [[nodiscard]] bool IsAppInstalled(const std::string& packageName) override { return installed.count(packageName) > 0; }
    [[nodiscard]] bool IsHomeTimeZone() override { return homeTimeZone; }
};
