#pragma once
// The add-friend page: a friend code (the other player's username) is typed and a request sent
// by it, and the players met in online matches are suggested below, newest first, each with an
// add button. Leaving returns to the main screen on its friends tab.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/core/Panel.h"
#include "social/FriendSugestionItemPresenter.h"

class InputField;
class LoadingAnimation;
class NakamaManager;
class Text;

class Panel_AddFriend final : public Panel {
public:
    static constexpr const char* kTemplateKey = "Panel_AddFriend";
    static constexpr const char* kEmptyCodeText = "لطفا کد دوستی مورد نظر را وارد کنید!";
    static constexpr const char* kWrongCodeText = "کد دوستی وارد شده صحیح نمی باشد!";
    static constexpr const char* kRequestSentToast = "درخواست دوستی شما ارسال شد!";

    std::shared_ptr<NakamaManager> nakamaManager;

    // Editor-set.
    WeakRef<InputField> InputText;
    WeakRef<Text> errorText;  // shapes its Persian itself
    std::string friendUIItemTemplate = FriendSugestionItemPresenter::kTemplateKey;  // the row's catalogue key
    WeakRef<GameObject> suggestionsParent;
    WeakRef<LoadingAnimation> loadingAnimation;
    WeakRef<GameObject> nothingText;

    // The rows shown, by user id.
    std::map<std::string, WeakRef<FriendSugestionItemPresenter>> suggestionsItemDict;

    // Sets the presence to the menu, then lists the suggestions under the overlay.
    [[nodiscard]] Task<void> Setup();
    // Sends a request by the typed code; returns at once.
    void AddFriendButton();
    // Closes every dialog and opens the main screen on its friends tab; returns at once.
    void Close() override;
    void OnEscapeButton() override;

    // Arabic-Indic and Persian digits as the ASCII digits of the same value; every other
    // character as typed.
    [[nodiscard]] static std::string NormaliseDigits(std::string_view code);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    [[nodiscard]] Task<void> SetupSuggestionsSection();
    [[nodiscard]] Task<void> SendByCode(std::string code);
    [[nodiscard]] Task<void> SendFromRow(std::string userId);
    void RequestSent();
    void ShowOverlay(bool shown);
};
