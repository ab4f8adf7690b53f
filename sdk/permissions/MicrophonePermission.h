#pragma once
// The platform's microphone permission: a live check and a request answered later through one of
// three handlers.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// The desktop stand-in: a request that needs an answer asks the player through `askPlayer` (the
// app's permission dialog) and, without one, takes the configured answer (a denial unless told
// otherwise: nothing is granted that the player was not asked for); the answer is remembered in
// a file, so later checks and requests do not ask again. A "don't ask again" denial is final, as
// on the phone.
class DesktopPermissions final : public IPermissions {
public:
    using Asker = std::function<void(const std::string& permission, std::function<void(PermissionAnswer)> answer)>;

    explicit DesktopPermissions(std::filesystem::path file, PermissionAnswer answerToGive = PermissionAnswer::Denied);
    bool HasUserAuthorizedPermission(const std::string& permission) const override;
    void RequestUserPermission(const std::string& permission, PermissionCallbacks callbacks) override;
    int RequestsAsked() const { return asked; }

    Asker askPlayer;

private:
    std::optional<PermissionAnswer> Stored(const std::string& permission) const;
    static void Remember(const std::filesystem::path& file, const std::string& permission, PermissionAnswer answer);

    std::filesystem::path file;
    PermissionAnswer answerToGive;
    int asked = 0;
    // The requests waiting for the player's answer, by permission.
    std::shared_ptr<std::map<std::string, std::vector<PermissionCallbacks>>> waiting =
        std::make_shared<std::map<std::string, std::vector<PermissionCallbacks>>>();
};
