// The referral programme: the path's rows in each look, the invited-players list with all
// players and with one row's, the referral dialog with nobody invited and with players on
// several rows, the code entry empty and with each of its messages, and the home button lit and
// plain. The dialog is drawn offline from the facade's records: its server steps fail, are
// logged, and the path is drawn from what the facade holds.
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/GameButton.h"
#include "referral/Popup_EnterReferralCode.h"
#include "referral/Popup_Referral.h"
#include "referral/Popup_Referred.h"
#include "referral/ReferralButton.h"
#include "server/NakamaManager.h"
#include "server/Panel_Authenticate.h"
#include "tests/gallery/Gallery.h"
#include "tests/referral/ReferralRowSheet.h"
#include "tests/support/TestServerReferral.h"

namespace {

const std::vector<std::pair<std::string, int32_t>> kInvited{
    {"سارا", 5}, {"آرش", 12}, {"نیما", 5}, {"مینا", 7}, {"کاوه", 5}};

// A facade whose mutual friends are the invited players, and their profiles by user id.
std::map<std::string, NakamaUserData> InvitedFriends() {
    ServiceLocator::Clear();
    ServiceLocator::Init();
    auto nakama = std::make_shared<NakamaManager>();
    ServiceLocator::Register(nakama);
    std::map<std::string, NakamaUserData> players;
    int index = 0;
    for (const auto& [name, level] : kInvited) {
        const std::string id = "invited-" + std::to_string(++index);
        auto profile = ReferralProfile(id, level, index % 2 ? "cosmetic_avatar_opponent_boy" : "cosmetic_avatar_default");
        profile.DisplayName = name;
        players[id] = profile;
        Friend record;
        record.user.id = id;
        nakama->mutualFriendsDictionary[id] = FriendData(record);
    }
    return players;
}

void ShowList(SceneDriver& driver, int32_t level) {
    const auto players = InvitedFriends();
    driver.RegisterAssetServices();
    driver.OpenScreen<Panel_Authenticate>();
    driver.OpenDialog<Popup_Referred>().Setup(players, level);
    driver.Step(0.5);
}

}  // namespace

PEMTAR_GALLERY_CASE(Referral_Rows) {
    driver.RegisterAssetServices();
    driver.OpenScreen<Panel_Authenticate>();
    ReferralRowSheet sheet(driver);
    auto& chest = sheet.Reward(25, {{CurrencyType::Coin, 10000}, {CurrencyType::Gem, 200}});
    chest.AddPlayer(nullptr, ReferralProfile("p1", 27));
    auto& ready = sheet.Reward(10, {{CurrencyType::Gem, 30}});
    ready.SetPlayer({{ReferralRecord("p2", "reached_level_10", 10), ReferralProfile("p2", 10)},
                     {ReferralRecord("p3", "reached_level_10", 10), ReferralProfile("p3", 11, "cosmetic_avatar_default")},
                     {nullptr, ReferralProfile("p4", 10)}});
    sheet.Normal(7).AddPlayer(nullptr, ReferralProfile("p5", 7, "cosmetic_avatar_default"));
    auto& claimed = sheet.Reward(5, {{CurrencyType::Coin, 2000}});
    claimed.AddPlayer(ReferralRecord("p6", "reached_level_5", 5), ReferralProfile("p6", 6));
    claimed.SetAsClaimed("p6");
    sheet.Normal(3);
    sheet.Reward(2, {{CurrencyType::Coin, 500}});
}

PEMTAR_GALLERY_CASE(Popup_Referred_AllPlayers) { ShowList(driver, Popup_Referred::kAllPlayers); }

PEMTAR_GALLERY_CASE(Popup_Referred_Row) { ShowList(driver, 5); }

namespace {

// A facade offline with the fixture's referral configuration, "me" with the code 20482049.
std::shared_ptr<NakamaManager> OfflineReferralFacade() {
    ServiceLocator::Clear();
    ServiceLocator::Init();
    auto nakama = std::make_shared<NakamaManager>();
    ServiceLocator::Register(nakama);
    nakama->claimableRewardDataReferralDictionary =
        NakamaManager::ProcessReferralRewardsConfigListItemsJson(TestServerReferral::DefaultConfig().dump());
    nakama->selfNakamaUserData = std::make_shared<NakamaUserData>("me", "20482049", "من", "cosmetic_avatar_default", 14);
    return nakama;
}

void Invite(NakamaManager& nakama, std::map<std::string, NakamaUserData>& profiles, const std::string& id, int32_t level,
            const std::vector<std::pair<std::string, bool>>& records) {
    const auto progression = records.empty() ? ReferralProgressionType::JustInvited : ReferralProgressionType::ReachedLevel5;
    nakama.invitedPlayersDictionary[id] = ReferralInvitedPlayers(id, DateTime::FromUnixSeconds(0), progression);
    if (!records.empty()) {
        auto& rewards = nakama.userRewardsDictionary[id];
        for (const auto& [name, claimed] : records) {
            const int32_t row = std::stoi(name.substr(name.rfind('_') + 1));
            rewards[name] = ReferralRewardItem(id, name, claimed, DateTime::FromUnixSeconds(0), row);
        }
    }
    profiles[id] = ReferralProfile(id, level, level % 2 ? "cosmetic_avatar_opponent_boy" : "cosmetic_avatar_default");
}

void ShowReferral(SceneDriver& driver, const std::map<std::string, NakamaUserData>& profiles) {
    driver.RegisterAssetServices();
    driver.OpenScreen<Panel_Authenticate>();
    // The profiles are the dialog's before its first frame, as its offline set-up keeps them.
    auto* dialog = driver.Coordinator().OpenPopup<Popup_Referral>();
    dialog->invitedUserIDNakamaUserDataDict = profiles;
    dialog->Setup();
    driver.Step(1.8);
}

Popup_EnterReferralCode& ShowCodeEntry(SceneDriver& driver, const std::string& typed) {
    driver.RegisterAssetServices();
    driver.OpenScreen<Panel_Authenticate>();
    auto& dialog = driver.OpenDialog<Popup_EnterReferralCode>();
    dialog.Setup();
    dialog.referralCodeInputText->SetText(typed);
    dialog.OkButtonClick();
    return dialog;
}

// The home screen's right side with the button, as the home tab places it.
void HomeCorner(SceneDriver& driver, bool withNotice) {
    auto nakama = OfflineReferralFacade();
    driver.RegisterAssetServices();
    driver.Coordinator().SwitchClientState(PemtarClientState::Online);
    if (withNotice) nakama->referralClaimableRewardsNotifications.push_back(Notification{"n1", "", "{}", 1002});
    Ui stage(driver.Stage());
    stage.Child("Background").Stretch().Picture("UI/Background_Main", false);
    Ui right = stage.Child("RightButtons").Anchor(Ui::kTopRight).Size(150, 320).Offset(-24, -440).Column("m");
    GameButton::BuildIcon(right, "SettingButton", "UI/Icon_Settings", 132);
    GameButton::BuildIcon(right, "NotificationButton", "UI/Icon_Mail", 132);
    auto& button = ReferralButton::Build(stage);
    Ui(button.GetGameObject()).Anchor(Ui::kTopRight).Offset(-33, -820);
}

}  // namespace

PEMTAR_GALLERY_CASE(Popup_Referral_Empty) {
    OfflineReferralFacade();
    ShowReferral(driver, {});
}

PEMTAR_GALLERY_CASE(Popup_Referral_Players) {
    auto nakama = OfflineReferralFacade();
    std::map<std::string, NakamaUserData> profiles;
    // Row 25's chest with one waiting; three waiting on row 20 ("+ 1"), one on row 15; a player
    // on row 14 with everything claimed; one just invited on row 9.
    Invite(*nakama, profiles, "p1", 26, {{"reached_level_25", false}, {"reached_level_20", true}});
    Invite(*nakama, profiles, "p2", 21, {{"reached_level_20", false}});
    Invite(*nakama, profiles, "p3", 16, {{"reached_level_15", false}});
    Invite(*nakama, profiles, "p4", 22, {{"reached_level_20", false}, {"reached_level_10", true}});
    Invite(*nakama, profiles, "p5", 20, {{"reached_level_20", false}});
    Invite(*nakama, profiles, "p6", 14, {{"reached_level_10", true}});
    Invite(*nakama, profiles, "p7", 9, {});
    ShowReferral(driver, profiles);
}

PEMTAR_GALLERY_CASE(Popup_EnterReferralCode_Empty) {
    OfflineReferralFacade();
    driver.RegisterAssetServices();
    driver.OpenScreen<Panel_Authenticate>();
    driver.OpenDialog<Popup_EnterReferralCode>().Setup();
}

PEMTAR_GALLERY_CASE(Popup_EnterReferralCode_NothingTyped) {
    OfflineReferralFacade();
    ShowCodeEntry(driver, "");
}

PEMTAR_GALLERY_CASE(Popup_EnterReferralCode_NotANumber) {
    OfflineReferralFacade();
    ShowCodeEntry(driver, "abc12");
}

PEMTAR_GALLERY_CASE(Popup_EnterReferralCode_AlreadyInvited) {
    OfflineReferralFacade()->selfNakamaUserData->InviterUserID = "inviter";
    ShowCodeEntry(driver, "1234");
}

PEMTAR_GALLERY_CASE(Popup_EnterReferralCode_Refused) {
    OfflineReferralFacade();
    auto& dialog = ShowCodeEntry(driver, "");
    // The server's refusal, as the press that met it leaves the dialog.
    dialog.referralCodeInputText->SetText("99999");
    dialog.errorText->text = Popup_EnterReferralCode::kRefusedText;
}

PEMTAR_GALLERY_CASE(ReferralButton_Lit) { HomeCorner(driver, true); }

PEMTAR_GALLERY_CASE(ReferralButton_Plain) { HomeCorner(driver, false); }
