// The account's dialogs: the two name dialogs, and each step of the e-mail binding and the
// account switch (over stand-in services that answer at once). The settings dialog's two forms
// are the offline game's cases, over the screens that open them.
#include "engine/ui/InputField.h"
#include "home/Panel_Main.h"
#include "server/Popup_ChangeProfileName.h"
#include "server/Popup_EmailDialog.h"
#include "server/Popup_SetFreeProfileName.h"
#include "tests/gallery/Gallery.h"

namespace {

// Brings each account dialog to one state and leaves it there for its picture. The e-mail cases
// build a set of canned services, whose requests are coroutines that return a fixed value, and
// OpenEmail installs them before it opens the dialog. AtCodeStep goes on from there by typing an
// address and submitting it. The helpers take the dialog type as a parameter, so binding and
// switching share the same steps and differ mainly in whether the address already has an account.
Task<bool> Answer(bool value) { co_return value; }
Task<int> Status(int value) { co_return value; }

// Services under which every request succeeds; `hasAccount` is the probe's answer.
EmailDialogServices Services(bool hasAccount, int otpStatus = 200) {
    EmailDialogServices services;
    services.operations.isMailValid = [](std::string_view) { return true; };
    // The answer is captured by value because these functions are called long after Services has
    // returned.
    services.operations.checkIfEmailHasAccount = [hasAccount](std::string) { return Answer(hasAccount); };
    services.operations.sendOtpRequest = [otpStatus](std::string) { return Status(otpStatus); };
    // Answers 400 whatever address and code it is given, so the text typed in the wrong-code case
    // does not matter.
    services.operations.verifyEmailRequest = [](std::string, std::string) { return Status(400); };
    services.operations.storedEmail = [] { return std::string(); };
    services.reward = VirtualCurrency(CurrencyType::Coin, 1000);
    return services;
}

// The provider must be set before the dialog is opened. It belongs to Popup_EmailDialog whichever
// T is opened, and it keeps its own copy of the services because it outlives this call.
template <typename T>
T& OpenEmail(SceneDriver& driver, EmailDialogServices services) {
    Popup_EmailDialog::ServicesProvider() = [services] { return services; };
    driver.OpenScreen<Panel_Main>();
    auto& dialog = driver.OpenDialog<T>();
    dialog.Setup();
    return dialog;
}

void Type(SceneDriver& driver, const std::string& field, const std::string& text) {
    driver.Get<InputField>(field).SetText(text);
}

// The code step is reached only if the services fit T: Popup_SuggestEmail needs an address without
// an account, Popup_EmailLogin one with an account. The opposite answers give the Taken and
// NoAccount pictures. The three frames give the requests time to finish before the caller goes on.
template <typename T>
T& AtCodeStep(SceneDriver& driver, EmailDialogServices services) {
    auto& dialog = OpenEmail<T>(driver, std::move(services));
    Type(driver, "EmailInput", "player@example.com");
    driver.Tap("SubmitEmailButton");
    driver.Frames(3);
    return dialog;
}

}  // namespace

PEMTAR_GALLERY_CASE(Popup_ChangeProfileName_Free) {
    Popup_ChangeProfileName::ServicesProvider() = [] {
        RenameServices services;
        // The only value changed from the defaults; the paid case below uses RenameServices as it
        // comes.
        services.isChangeDisplayNameFreeUsed = false;
        return services;
    };
    driver.OpenScreen<Panel_Main>();
    driver.OpenDialog<Popup_ChangeProfileName>().Setup([](const std::string&) {});
    Type(driver, "ProfileTextIF", "آرش کمانگیر");
}

PEMTAR_GALLERY_CASE(Popup_ChangeProfileName_Paid) {
    Popup_ChangeProfileName::ServicesProvider() = [] { return RenameServices{}; };
    driver.OpenScreen<Panel_Main>();
    driver.OpenDialog<Popup_ChangeProfileName>().Setup([](const std::string&) {});
}

PEMTAR_GALLERY_CASE(Popup_SetFreeProfileName) {
    driver.OpenScreen<Panel_Main>();
    driver.OpenDialog<Popup_SetFreeProfileName>().Setup(true);
    // Submits without typing a name first, so the picture shows how the dialog responds to that.
    driver.Tap("SubmitNameButton");
}

PEMTAR_GALLERY_CASE(Popup_SuggestEmail_Email) { OpenEmail<Popup_SuggestEmail>(driver, Services(false)); }

PEMTAR_GALLERY_CASE(Popup_SuggestEmail_Taken) {
    OpenEmail<Popup_SuggestEmail>(driver, Services(true));
    Type(driver, "EmailInput", "player@example.com");
    driver.Tap("SubmitEmailButton");
}

PEMTAR_GALLERY_CASE(Popup_SuggestEmail_Code) { AtCodeStep<Popup_SuggestEmail>(driver, Services(false)); }

PEMTAR_GALLERY_CASE(Popup_SuggestEmail_WrongCode) {
    AtCodeStep<Popup_SuggestEmail>(driver, Services(false));
    Type(driver, "OtpInput", "12345");
    driver.Tap("SubmitOtpButton");
}

PEMTAR_GALLERY_CASE(Popup_SuggestEmail_ResendLocked) {
    AtCodeStep<Popup_SuggestEmail>(driver, Services(false));
    // Needs the code step to be up already, as the button is tapped there; the frames after it let
    // the resend's answer arrive.
    driver.Tap("ResendOtpButton");
    driver.Frames(3);
}

PEMTAR_GALLERY_CASE(Popup_EmailLogin_Email) { OpenEmail<Popup_EmailLogin>(driver, Services(true)); }

PEMTAR_GALLERY_CASE(Popup_EmailLogin_NoAccount) {
    OpenEmail<Popup_EmailLogin>(driver, Services(false));
    Type(driver, "EmailInput", "player@example.com");
    driver.Tap("SubmitEmailButton");
}

PEMTAR_GALLERY_CASE(Popup_EmailLogin_Code) { AtCodeStep<Popup_EmailLogin>(driver, Services(true)); }

PEMTAR_GALLERY_CASE(Popup_EmailLogin_ResendLocked) {
    AtCodeStep<Popup_EmailLogin>(driver, Services(true));
    driver.Tap("ResendOtpButton");
    driver.Frames(3);
}
