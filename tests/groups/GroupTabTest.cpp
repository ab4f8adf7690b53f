// The group tab on the scene against the test server: which section shows (a group, none, the
// level lock and the unlock at a forced set-up), the suggestions one row at a time, the search
// terms, the rows' capacity and tap, the search dialog's rows all at once, a newer listing
// replacing an older one's rows, failed listings, and the last-seen message of the activation.
#include <gtest/gtest.h>

#include "engine/render/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/widgets/LoadingAnimation.h"
#include "groups/GroupSearchTerm.h"
#include "groups/Popup_CreateGroup.h"
#include "groups/PlayerHasNoGroupSection.h"
#include "groups/Popup_InspectGroup.h"
#include "groups/Popup_SearchGroup.h"
#include "home/AnimationGroupPage.h"
#include "home/GroupPage.h"
#include "tests/groups/GroupTabWorld.h"

namespace {

using Section = GroupPageSectionTypes;

struct GroupTab : ::testing::Test {
    // One world per test: the services it registers are the ones found.
    void Make(GroupTabWorld::Options options = {.inGroup = false}) { world = std::make_unique<GroupTabWorld>(driver, options); }
    // Four open groups of 20, 5, 12 and 29 members.
    void ListedGroups() {
        world->AddGroup("عقاب‌ها", 20, 1);
        world->AddGroup("ستاره‌ها", 5, 2);
        world->AddGroup("پلنگ‌ها", 12, 4);
        world->AddGroup("کوه‌نوردان", 29, 5);
    }
    std::string Note() {
        auto* found = driver.Find("Popup_SmoothMessage(Clone)");
        auto* note = found ? found->GetComponent<Popup_SmoothMessage>() : nullptr;
        return note && note->text ? note->text->text : std::string();
    }
    static std::string Fixed(const char* text) { return GameExtensions::ToFixFarsi(text); }

    PlayerHasNoGroupSection& OpenSection() {
        auto* made = driver.Catalogue().Instantiate(PlayerHasNoGroupSection::kTemplateKey, &driver.Stage());
        auto& section = *made->GetComponent<PlayerHasNoGroupSection>();
        section.Setup([this](Section next) { switched.push_back(next); });
        return section;
    }
    // Waits for the section's listing to end (its indicator gone) and every row to be in.
    void Settle(PlayerHasNoGroupSection& section) {
        world->RunUntil([&] { return !section.loadingAnimationObject->IsShown(); });
        driver.Frames(1);
    }
    GroupPage& OpenTab() {
        auto& stage = driver.Stage("GroupPage");
        GroupPage::BuildTemplate(stage);
        driver.Frames(2);
        auto& page = *stage.GetComponent<GroupPage>();
        world->RunUntil([&] { return !page.loadingAnimationObject->IsShown(); });
        driver.Frames(1);
        return page;
    }
    static bool Shown(const WeakRef<GameObject>& node) { return node && node->ActiveSelf(); }
    void ExpectShows(GroupPage& page, Section shown) {
        EXPECT_EQ(Shown(page.groupChatSectionObject), shown == Section::GroupChat);
        EXPECT_EQ(Shown(page.hasNoGroupSectionObject), shown == Section::PlayerHasNoGroup);
        EXPECT_EQ(Shown(page.levelBelowGroupSectionObject), shown == Section::PlayerLevelBelow);
    }

    SceneDriver driver{SceneDriver::Options{.render = false}};
    std::unique_ptr<GroupTabWorld> world;
    std::vector<Section> switched;
};

// ---- the tab's sections

TEST_F(GroupTab, APlayerInAGroupSeesTheChatEvenWhenThePathIsLocked) {
    Make({.inGroup = true, .unlocked = false});
    auto& page = OpenTab();
    ExpectShows(page, Section::GroupChat);
    EXPECT_TRUE(page.isAlreadySetup);
}

TEST_F(GroupTab, WithoutAGroupTheUnlockedPathShowsTheNoGroupSection) {
    Make();
    ListedGroups();
    auto& page = OpenTab();
    ExpectShows(page, Section::PlayerHasNoGroup);
    auto& section = *page.hasNoGroupSection;
    Settle(section);
    EXPECT_EQ(GroupTabWorld::Names(section.groupItemsContent.Get()),
              (std::vector<std::string>{"کوه‌نوردان", "عقاب‌ها", "پلنگ‌ها", "ستاره‌ها"}));
}

TEST_F(GroupTab, TheLevelLockGoesOnlyAtTheNextForcedSetup) {
    Make({.inGroup = false, .unlocked = false});
    auto& page = OpenTab();
    ExpectShows(page, Section::PlayerLevelBelow);
    world->Unlock();
    page.Setup(false);
    world->RunUntil([&] { return !page.loadingAnimationObject->IsShown(); });
    ExpectShows(page, Section::PlayerLevelBelow);
    page.Setup(true);
    EXPECT_TRUE(world->RunUntil([&] { return Shown(page.hasNoGroupSectionObject); }));
    ExpectShows(page, Section::PlayerHasNoGroup);
}

TEST_F(GroupTab, AFailedReadOfTheGroupSaysSoAndDropsTheIndicator) {
    Make();
    world->server.OnHttp("GET", "/v2/user/{user_id}/group",
                         [](const TestHttpRequest&) { return TestHttpReply::Error(13, "down"); });
    auto& page = OpenTab();
    EXPECT_FALSE(page.loadingAnimationObject->IsShown());
    EXPECT_TRUE(Shown(page.loadFailedObject));
    world->server.OnHttp("GET", "/v2/user/{user_id}/group", nullptr);
    page.Setup(true);
    EXPECT_TRUE(world->RunUntil([&] { return Shown(page.hasNoGroupSectionObject); }));
    EXPECT_FALSE(Shown(page.loadFailedObject));
}

TEST_F(GroupTab, CreatingAGroupSwitchesTheTabToTheChat) {
    Make();
    auto& page = OpenTab();
    ASSERT_TRUE(page.hasNoGroupSection);
    page.hasNoGroupSection->switchSections(Section::GroupChat);
    ExpectShows(page, Section::GroupChat);
}

TEST_F(GroupTab, TheCreateButtonOpensTheCreateDialog) {
    if (!driver.Catalogue().HasTemplate(Popup_CreateGroup::kTemplateKey)) GTEST_SKIP() << "no create dialog in this build";
    Make();
    auto& section = OpenSection();
    Settle(section);
    section.createGroupButton->onClick.Invoke();
    driver.Frames(1);
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_CreateGroup>());
}

TEST_F(GroupTab, OpeningTheTabStoresTheChatsNewestMessageAsSeen) {
    Make({.inGroup = true});
    world->nakama->groupChatChannel = Channel{};
    world->nakama->groupChatChannel->id = world->channelId;
    world->nakama->LastSeenGroupChatChannelMessageId(std::string("older"));
    world->Keep(world->Message(world->member, world->Text("سلام")));
    const auto newest = world->Keep(world->Message(world->deputy, world->Text("سلام به همه"))).messageId;
    auto& page = OpenTab();
    driver.Step(GroupPage::kEntranceDelaySeconds + 0.1);
    EXPECT_TRUE(world->RunUntil([&] { return world->nakama->LastSeenGroupChatChannelMessageId() == newest; }));
    (void)page;
}

TEST_F(GroupTab, TheEntranceOpensTextsAndIconsAndSlidesTheBackgroundIn) {
    Make();
    auto& page = OpenTab();
    driver.Step(1);  // the tab's own entrance ends
    auto& animation = *page.animationGroupPage;
    animation.FirstScaleObjects();
    ASSERT_FALSE(animation.textObjectList.empty());
    EXPECT_EQ(animation.textObjectList[0]->LocalScale().x, 0);
    EXPECT_EQ(animation.iconObjectList[0]->LocalScale().y, 0);
    EXPECT_EQ(animation.backGroundObject->Position().x, animation.positionBackGroundObject->Position().x);
    animation.AnimationLevelBelowSection();
    animation.AnimationGroupSection();
    driver.Step(AnimationGroupPage::kScaleSeconds + 0.1);
    EXPECT_FLOAT_EQ(animation.textObjectList[0]->LocalScale().x, 1);
    EXPECT_FLOAT_EQ(animation.iconObjectList[0]->LocalScale().y, 1);
    EXPECT_NEAR(animation.backGroundObject->Position().x, animation.targetBackGroundObject->Position().x, 0.01);
    animation.GoAnimation();
    driver.Step(animation.timeObjects + 0.1);
    EXPECT_NEAR(animation.backGroundObject->Position().x, animation.positionBackGroundObject->Position().x, 0.01);
}

// ---- the no-group section

TEST_F(GroupTab, SuggestionsComeOneRowAtATime) {
    Make();
    ListedGroups();
    auto& section = OpenSection();
    const auto* content = section.groupItemsContent.Get();
    EXPECT_TRUE(world->RunUntil([&] { return GroupTabWorld::Rows(content).size() == 1; }));
    driver.Step(section.timeWaitForSeconds * 0.5);
    EXPECT_EQ(GroupTabWorld::Rows(content).size(), 1u);
    driver.Step(section.timeWaitForSeconds * 0.6);
    EXPECT_EQ(GroupTabWorld::Rows(content).size(), 2u);
    Settle(section);
    EXPECT_EQ(GroupTabWorld::Rows(content).size(), 4u);
    EXPECT_EQ(section.groupSearchItems.size(), 4u);
}

TEST_F(GroupTab, SearchTerms) {
    Make();
    ListedGroups();
    world->AddGroup("پانزده‌حرفی‌تیم", 3);  // 15 characters, the non-joiners counted
    ASSERT_EQ(utf8::Decode("پانزده‌حرفی‌تیم").size(), 15u);
    struct Case {
        std::string term;
        const char* note;  // none: searched
        std::vector<std::string> rows;
    };
    const std::vector<std::string> suggestions{"کوه‌نوردان", "عقاب‌ها", "پلنگ‌ها", "ستاره‌ها", "پانزده‌حرفی‌تیم"};
    const std::vector<Case> cases{
        {"", GroupSearchTerm::kEmptyMessage, suggestions},
        {"پانزده‌حرفی‌تیم", nullptr, {"پانزده‌حرفی‌تیم"}},
        {"پانزده‌حرفی‌تیمی", GroupSearchTerm::kTooLongMessage, suggestions},
        {"   ", nullptr, {}},
        {"ها", nullptr, {"عقاب‌ها", "ستاره‌ها", "پلنگ‌ها"}},
    };
    auto& section = OpenSection();
    Settle(section);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        const size_t before = world->server.Calls().size();
        section.groupSearchInput->SetText(c.term);
        section.searchGroupButton->onClick.Invoke();
        Settle(section);
        EXPECT_EQ(Note(), c.note ? Fixed(c.note) : std::string());
        auto names = GroupTabWorld::Names(section.groupItemsContent.Get());
        if (!c.note) {
            std::sort(names.begin(), names.end());
            auto expected = c.rows;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(names, expected);
            // Searched as typed, blanks too.
            bool asTyped = false;
            const auto calls = world->server.Calls();
            for (size_t i = before; i < calls.size(); ++i) asTyped |= calls[i].kind == "GET /v2/group" && calls[i].query.find("name=") != std::string::npos;
            EXPECT_TRUE(asTyped);
        } else {
            EXPECT_EQ(names, c.rows);
        }
        driver.Coordinator().CloseAllPopup();
        driver.Frames(1);
    }
}

TEST_F(GroupTab, TheSearchButtonsPictureFollowsTheInput) {
    Make();
    auto& section = OpenSection();
    section.groupSearchInput->SetText("شیر");
    EXPECT_EQ(section.searchGroupButtonImage->sprite, section.searchGroupButtonSprite);
    section.groupSearchInput->SetText("");
    EXPECT_EQ(section.searchGroupButtonImage->sprite, section.searchGroupButtonDefaultSprite);
    EXPECT_NE(section.searchGroupButtonSprite, section.searchGroupButtonDefaultSprite);
    // A second set-up keeps one listener on the input.
    section.Setup(nullptr);
    EXPECT_EQ(section.groupSearchInput->onValueChanged.ListenerCount(), 1u);
}

TEST_F(GroupTab, ANewerListingReplacesTheRowsOfAnOlderOne) {
    Make();
    ListedGroups();
    auto& section = OpenSection();
    EXPECT_TRUE(world->RunUntil([&] { return GroupTabWorld::Rows(section.groupItemsContent.Get()).size() == 1; }));
    section.ClearLastSearchItems();
    FireAndForget(section.Search("ستاره"));
    Settle(section);
    driver.Step(1);
    EXPECT_EQ(GroupTabWorld::Names(section.groupItemsContent.Get()), (std::vector<std::string>{"ستاره‌ها"}));
}

TEST_F(GroupTab, AFailedListingSaysSoAndDropsTheIndicator) {
    Make();
    world->server.OnHttp("GET", "/v2/group", [](const TestHttpRequest&) { return TestHttpReply::Error(13, "down"); });
    auto& section = OpenSection();
    Settle(section);
    EXPECT_FALSE(section.loadingAnimationObject->IsShown());
    EXPECT_TRUE(section.loadFailedObject->ActiveSelf());
    world->server.OnHttp("GET", "/v2/group", nullptr);
    ListedGroups();
    FireAndForget(section.GetRandomGroups());
    Settle(section);
    EXPECT_FALSE(section.loadFailedObject->ActiveSelf());
    EXPECT_EQ(GroupTabWorld::Rows(section.groupItemsContent.Get()).size(), 4u);
}

// ---- rows

TEST_F(GroupTab, ARowShowsNamePictureAndCapacity) {
    Make();
    auto full = world->AddGroup("پر", 30, 7);
    auto* made = driver.Catalogue().Instantiate(GroupSearchItem::kTemplateKey, &driver.Stage());
    auto& row = *made->GetComponent<GroupSearchItem>();
    row.Setup(full, nullptr);
    EXPECT_EQ(row.capacity->text, "30/30");
    EXPECT_EQ(row.nameText->text, Fixed("پر"));
    EXPECT_EQ(row.groupAvatarImage->sprite, driver.Catalogue().LoadSprite("Group_Avatar_Eye"));
    ApiGroup some;
    some.maxCount = 30;
    some.edgeCount = 12;
    EXPECT_EQ(GroupSearchItem::CapacityText(some), "30/12");
}

TEST_F(GroupTab, TappingARowOpensTheInspectorAndReloadsTheSuggestions) {
    if (!driver.Catalogue().HasTemplate(Popup_InspectGroup::kTemplateKey)) GTEST_SKIP() << "no inspector in this build";
    Make();
    ListedGroups();
    auto& section = OpenSection();
    Settle(section);
    driver.OpenDialog<Popup_SmoothMessage>(true);
    const size_t listings = world->Listings();
    auto rows = GroupTabWorld::Rows(section.groupItemsContent.Get());
    ASSERT_FALSE(rows.empty());
    const std::string id = rows[1]->group.id;
    rows[1]->button->onClick.Invoke();
    driver.Frames(1);
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_SmoothMessage>());
    ASSERT_TRUE(driver.Coordinator().PopupIsUp<Popup_InspectGroup>());
    auto* inspector = driver.Find("Popup_InspectGroup(Clone)");
    ASSERT_TRUE(inspector);
    ASSERT_TRUE(inspector->GetComponent<Popup_InspectGroup>()->group);
    EXPECT_EQ(inspector->GetComponent<Popup_InspectGroup>()->group->id, id);
    EXPECT_TRUE(world->RunUntil([&] { return world->Listings() == listings + 1; }));
    Settle(section);
    EXPECT_EQ(GroupTabWorld::Rows(section.groupItemsContent.Get()).size(), 4u);
}

// ---- the search dialog

TEST_F(GroupTab, TheSearchDialogShowsEveryRowAtOnce) {
    Make();
    ListedGroups();
    auto& dialog = driver.OpenDialog<Popup_SearchGroup>();
    dialog.Setup();
    EXPECT_TRUE(world->RunUntil([&] { return !dialog.loadingAnimation->IsShown(); }));
    EXPECT_EQ(GroupTabWorld::Names(dialog.groupItemsContent.Get()),
              (std::vector<std::string>{"کوه‌نوردان", "عقاب‌ها", "پلنگ‌ها", "ستاره‌ها"}));
}

TEST_F(GroupTab, TheSearchDialogsNewerListingReplacesAnOlderOne) {
    Make();
    ListedGroups();
    world->server.Hold("GET /v2/group");
    auto& dialog = driver.OpenDialog<Popup_SearchGroup>();
    dialog.Setup();  // the suggestions, held
    driver.Frames(2);
    dialog.groupSearchInput->SetText("عقاب");
    dialog.searchGroupButton->onClick.Invoke();
    driver.Frames(2);
    world->server.Release("GET /v2/group");
    EXPECT_TRUE(world->RunUntil([&] { return world->Listings() == 2 && !dialog.loadingAnimation->IsShown(); }));
    driver.Frames(3);
    EXPECT_EQ(GroupTabWorld::Names(dialog.groupItemsContent.Get()), (std::vector<std::string>{"عقاب‌ها"}));
}

TEST_F(GroupTab, TheSearchDialogRefusesTermsAndReloadsTheSuggestions) {
    Make();
    ListedGroups();
    auto& dialog = driver.OpenDialog<Popup_SearchGroup>();
    dialog.Setup();
    world->RunUntil([&] { return !dialog.loadingAnimation->IsShown(); });
    for (auto [term, note] : {std::pair{"", GroupSearchTerm::kEmptyMessage},
                              std::pair{"۱۲۳۴۵۶۷۸۹۰۱۲۳۴۵۶", GroupSearchTerm::kTooLongMessage}}) {
        const size_t listings = world->Listings();
        dialog.groupSearchInput->SetText(term);
        dialog.searchGroupButton->onClick.Invoke();
        EXPECT_TRUE(world->RunUntil([&] { return world->Listings() == listings + 1 && !dialog.loadingAnimation->IsShown(); }));
        EXPECT_EQ(Note(), Fixed(note));
        EXPECT_EQ(GroupTabWorld::Rows(dialog.groupItemsContent.Get()).size(), 4u);
    }
}

TEST_F(GroupTab, TheSearchDialogsFailedListingLeavesAWorkingClose) {
    Make();
    world->server.OnHttp("GET", "/v2/group", [](const TestHttpRequest&) { return TestHttpReply::Error(13, "down"); });
    auto& dialog = driver.OpenDialog<Popup_SearchGroup>();
    dialog.Setup();
    EXPECT_TRUE(world->RunUntil([&] { return dialog.loadFailedObject->ActiveSelf(); }));
    EXPECT_FALSE(dialog.loadingAnimation->IsShown());
    EXPECT_TRUE(driver.Tap("CloseButton"));
    driver.Frames(2);
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_SearchGroup>());
}

}  // namespace
