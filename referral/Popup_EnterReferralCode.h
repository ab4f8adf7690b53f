#pragma once
// The newcomer's side of the referral programme: the player types the code of the player who
// invited them (that player's username, a number). The code is checked here first (given, a
// whole number, no inviter yet), then by the server; once it is taken the player sends the
// inviter a friend request and is shown the reward for entering a code in place of this dialog.
// One press is handled at a time; every end of a press lets the player correct and try again.
#include <memory>
#include <string>
#include <string_view>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/core/Popup.h"

class Button;
class InputField;
class NakamaManager;
class Text;

class Popup_EnterReferralCode : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_EnterReferralCode";

    // The only messages of the dialog; the server's own message is never shown.
    static constexpr const char* kEmptyText = "لطفا کد معرف مورد نظر را وارد کنید!";
    static constexpr const char* kNotANumberText = "کد معرف وارد شده باید عدد باشد!";
    static constexpr const char* kAlreadyInvitedText = "قبلا ازین کد استفاده کردی!";
    static constexpr const char* kRefusedText = "کد معرف وارد شده صحیح نمی باشد!";
    static constexpr const char* kFriendRequestSentText = "درخواست دوستی شما ارسال شد!";

    Popup_EnterReferralCode();

    // Editor-set.
    WeakRef<InputField> referralCodeInputText;
    WeakRef<Text> errorText;
    WeakRef<Button> okButton;

    bool isButtonClicked = false;  // a press is being handled

    void Setup();
    // The OK button's handler; nobody awaits what it starts.
    void OkButtonClick();
    void Close() override;

    // A whole number of the signed 32-bit range in ASCII digits, with an optional sign and blanks
    // around it.
    [[nodiscard]] static bool ReadsAsInt32(std::string_view text);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
    // Opened by its catalogue key, the dialog sets itself up.
    void OnStart() override;

private:
    void ShowError(const std::string& message);
    // Not bound to the dialog: once the server has taken the code, the friend request and the
    // reveal go on even when the dialog was closed meanwhile.
    [[nodiscard]] static Task<void> EnterCode(WeakRef<Popup_EnterReferralCode> self, std::shared_ptr<NakamaManager> nakama,
                                             std::string code);

    std::shared_ptr<NakamaManager> nakamaManager;
    bool isSetUp = false;
};
