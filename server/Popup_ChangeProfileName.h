#pragma once
// The rename dialog of the player's own profile: the first rename is free, every later one costs
// 10000 coins, which the server takes. The client checks the length and the coins it knows of,
// sends the name and reads the profile and the account flags again. What it needs of the game
// server comes from ServicesProvider() when a test installs one, and from the facade otherwise.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/core/Popup.h"

class Button;
class InputField;
class Text;

struct RenameServices {
    struct Reply {
        bool success = false;
        int code = 404;
        std::string message;
    };
    bool isChangeDisplayNameFreeUsed = true;  // the cached flag
    std::function<int64_t()> coins;           // the cached wallet
    // Sends the name; throws when the call fails.
    std::function<Task<Reply>(std::string)> changeDisplayName;
    // Reads the profile (new name, wallet after the charge) and the account flags again.
    std::function<Task<void>()> refresh;
};

// The game's own: the facade's flag, wallet, display-name call and reads.
[[nodiscard]] RenameServices RenameServicesOfTheGame();

class Popup_ChangeProfileName : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_ChangeProfileName";
    static constexpr const char* kNotAcceptedMessage = "اسم وارد شده قابل قبول نیست، دوباره تلاش کن";

    // Editor-set.
    WeakRef<InputField> profileTextIF;
    WeakRef<Text> errorMsgText;
    WeakRef<Button> submitButton;
    WeakRef<GameObject> freeButton;
    WeakRef<GameObject> paidButton;

    std::function<void(const std::string&)> succeededAction;
    bool free = false;

    static std::function<RenameServices()>& ServicesProvider();

    void Setup(std::function<void(const std::string&)> onSucceeded);
    void OnValueChanged();
    void Submit();
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    static Task<void> RunSubmit(WeakRef<Popup_ChangeProfileName> self, RenameServices services, std::string text,
                                bool free);
    RenameServices services;
};
