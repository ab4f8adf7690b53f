#pragma once
// Starts the mobile platform's app services when its object starts: crash collection, analytics
// and push messaging. Other parts read two values of static state: whether the services are
// ready, and the device's push token. Push messages that arrive are only logged.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/Task.h"
#include "sdk/firebase/FirebaseServices.h"

class FirebaseManager : public Component {
public:
    FirebaseManager();

    // Editor-set: false keeps the services off. True while a start is under way or done.
    bool IsActive = false;
    // The build configuration's developer mode, set with the object; a developer build never
    // starts the services.
    bool developerMode = false;

    // True once the dependency check has passed and the services are set up; once per run.
    [[nodiscard]] static bool IsInitialized();
    // The latest push registration token; none until one arrives.
    [[nodiscard]] static const std::optional<std::string>& PushToken();

    [[nodiscard]] Task<void> EnableService();
    void DisableService();

    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const nlohmann::json& message);

    // Forgets the static state; for tests, which start the services more than once per process.
    static void ResetForTests();

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    std::shared_ptr<IFirebaseServices> firebase;
};
