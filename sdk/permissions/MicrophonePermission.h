#pragma once
// The platform's microphone permission: a live check and a request answered later through one of
// three handlers.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

struct PermissionCallbacks {
    std::function<void(const std::string& permission)> granted;
    std::function<void(const std::string& permission)> denied;
    std::function<void(const std::string& permission)> deniedAndDontAskAgain;
};

enum class PermissionAnswer { Granted, Denied, DeniedAndDontAskAgain };

class IPermissions {
public:
    virtual ~IPermissions() = default;
    virtual bool HasUserAuthorizedPermission(const std::string& permission) const = 0;
    // The answer arrives on a later frame through one of the callbacks.
    virtual void RequestUserPermission(const std::string& permission, PermissionCallbacks callbacks) = 0;
};

// The desktop stand-in: the first request is answered with the configured answer (granted unless
// told otherwise), and the answer is remembered in a file, so later checks and requests do not
// ask again. A "don't ask again" denial is final, as on the phone.
class DesktopPermissions final : public IPermissions {
public:
    explicit DesktopPermissions(std::filesystem::path file, PermissionAnswer answerToGive = PermissionAnswer::Granted);
    bool HasUserAuthorizedPermission(const std::string& permission) const override;
    void RequestUserPermission(const std::string& permission, PermissionCallbacks callbacks) override;
    int RequestsAsked() const { return asked; }

private:
    std::optional<PermissionAnswer> Stored(const std::string& permission) const;
    void Remember(const std::string& permission, PermissionAnswer answer);

    std::filesystem::path file;
    PermissionAnswer answerToGive;
    int asked = 0;
};
