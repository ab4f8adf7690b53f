// The invited-players list: all players or one row's, mutual friends only, each entry's looks,
// and where its profile button and the entry lead.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "referral/Popup_Referred.h"
#include "referral/ReferredItemPresenter.h"
#include "social/DirectChatScreen.h"
#include "social/Popup_InspectProfile.h"
#include "tests/referral/ReferralRowSheet.h"
#include "tests/referral/ReferralWorld.h"

namespace {

// Stands in for the direct chat screen: remembers its set-up.
struct RecordingChat final : DirectChatScreen {
    // Finishes at once without calling the base set-up, so no messages are loaded. The user id is
    // what the test waits for, and it is set after the channel id, so both are there once it is
    // non-empty.
    Task<void> Setup(Channel channel, std::string userId) override {
        channelId = channel.id;
        friendId = std::move(userId);
        co_return;
    }
    std::string channelId;
    std::string friendId;
};

// Three players cover the filters: amir and cyrus share level 5 but only amir is a mutual friend,
// and bita is a mutual friend at level 7 whose avatar is missing from the catalogue. Friendships
// are set on the server first and then read by the client, since the list goes by the client's
// mutual friends.
struct ReferredList : ReferralWorld {
    ReferredList() {
        driver.RegisterAssetServices();
        for (const auto& [name, level, mutual, avatar] : std::vector<std::tuple<std::string, int32_t, bool, std::string>>{
                 {"amir", 5, true, "cosmetic_avatar_opponent_boy"},
                 {"bita", 7, true, "an_avatar_not_in_the_build"},
                 {"cyrus", 5, false, "cosmetic_avatar_opponent_boy"}}) {
            const std::string id = Player(name);
            ids[name] = id;
            if (mutual) server.World().SetFriends(me, id, 0, 0);
            players[id] = ReferralProfile(id, level, avatar);
            // Replaces the name made by ReferralProfile, so an entry's text can be compared with
            // the plain name.
            players[id].DisplayName = name;
        }
        (void)Await(nakama->GetFriendMutualList());
    }
    Popup_Referred& Open(int32_t level) {
        auto& list = driver.OpenDialog<Popup_Referred>();
        list.Setup(players, level);
        // Waits for at least the expected number of entries, not exactly that many. The half
        // second afterwards gives a wrong extra entry time to appear, so the size checks in the
        // tests can catch it.
        EXPECT_TRUE(RunUntil([&] { return list.referredItemPresentersDictionary.size() >= Expected(level); }));
        driver.Step(0.5);
        return list;
    }
    // Fits the players above: two mutual friends in all, and one each at levels 5 and 7. A level
    // nobody has reached would make Open wait in vain for one entry.
    size_t Expected(int32_t level) const { return level == Popup_Referred::kAllPlayers ? 2 : 1; }
    static bool Shown(const GameObject& object) { return object.ActiveInHierarchy(); }

    std::map<std::string, std::string> ids;
    // Keyed by user id, like the list's own dictionary of entries.
    std::map<std::string, NakamaUserData> players;
};

TEST_F(ReferredList, AllPlayersShowsTheMutualFriendsWithTheirLevels) {
    auto& list = Open(Popup_Referred::kAllPlayers);
    EXPECT_EQ(list.descriptionText->text, "لیست تمام دوستایی که دعوتت رو پذیرفتن!");
    ASSERT_EQ(list.referredItemPresentersDictionary.size(), 2u);
    EXPECT_FALSE(list.referredItemPresentersDictionary.contains(ids["cyrus"])) << "not a mutual friend";
    // at() throws when the entry is missing, so the test fails here and does not go on with a null
    // presenter.
    auto& bita = *list.referredItemPresentersDictionary.at(ids["bita"]).Get();
    EXPECT_TRUE(Shown(bita.levelImage->GetGameObject()));
    EXPECT_EQ(bita.levelText->text, "۷");
    EXPECT_EQ(bita.displayNameText->text, "bita");
    EXPECT_EQ(bita.avatarImage->sprite, driver.Catalogue().LoadSprite("Cosmetics/Avatar_Default"))
        << "an avatar missing from the build shows the first avatar";
    auto& amir = *list.referredItemPresentersDictionary.at(ids["amir"]).Get();
    EXPECT_EQ(amir.avatarImage->sprite, driver.Catalogue().LoadSprite("Cosmetics/Avatar_OpponentBoy"));
}

TEST_F(ReferredList, ARowsListShowsItsLevelInYellowAndNoBadges) {
    auto& list = Open(5);
    EXPECT_EQ(list.descriptionText->text, "لیست دوستایت که به سطح <color=#FFEB04FF> ۵ </color>رسیدن!");
    // Amir and cyrus are both at level 5, and cyrus drops out as he is no mutual friend.
    ASSERT_EQ(list.referredItemPresentersDictionary.size(), 1u);
    auto& amir = *list.referredItemPresentersDictionary.at(ids["amir"]).Get();
    EXPECT_FALSE(Shown(amir.levelImage->GetGameObject()));
    // The level already stands in the description, so the entry hides its badge and leaves the
    // text empty.
    EXPECT_EQ(amir.levelText->text, "");
}

TEST_F(ReferredList, TheProfileButtonReplacesTheList) {
    Open(Popup_Referred::kAllPlayers);
    ASSERT_TRUE(driver.Tap("InspectProfileButton"));
    driver.Step(0.5);
    // The list must be gone when the profile is up: the profile replaces it and is not stacked on
    // top.
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_Referred>());
    ASSERT_TRUE(driver.Coordinator().PopupIsUp<Popup_InspectProfile>());
    // Both entries are on show, so the check asks only that some user id was handed over, not
    // whose.
    EXPECT_FALSE(driver.Get<Popup_InspectProfile>("Popup_InspectProfile(Clone)").userID.empty());
}

TEST_F(ReferredList, AMutualFriendsEntryClosesEveryDialogAndOpensTheChat) {
    // Must come before the tap: the chat screen is built from this template, and the lookup below
    // asks for the recording type.
    driver.Catalogue().RegisterTemplate(DirectChatScreen::kTemplateKey, [](GameObject& root) { root.AddComponent<RecordingChat>(); });
    // A second dialog is opened under the list, so the test can tell closing every dialog from
    // closing just the list.
    driver.OpenDialog<Popup_InspectProfile>().Setup(me);
    auto& list = driver.OpenDialog<Popup_Referred>(true);
    list.Setup(players, 5);
    ASSERT_TRUE(RunUntil([&] { return list.referredItemPresentersDictionary.size() == 1; }));
    driver.Step(0.5);
    ASSERT_TRUE(driver.Tap("ReferredItem(Clone)"));
    RecordingChat* chat = nullptr;
    // The panel can be up before its set-up has run, so the wait also asks for a friend id.
    // Without that the checks below could read empty strings.
    ASSERT_TRUE(RunUntil([&] {
        chat = driver.Coordinator().GetIfPanelIsUp<RecordingChat>(1).second;
        return chat && !chat->friendId.empty();
    }));
    EXPECT_EQ(chat->friendId, ids["amir"]);
    EXPECT_FALSE(chat->channelId.empty());
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_Referred>());
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_InspectProfile>());
}

}  // namespace
