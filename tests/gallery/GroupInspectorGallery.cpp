// The group inspector as the owner, a deputy, a member, a visitor without a group, a visitor with
// a pending request and a member of another group; the profile's group block in each case of
// the viewer's rank; and the group chat section with its header, without and with members online.
#include "engine/ui/Button.h"
#include "framework/ui/Ui.h"
#include "groups/GroupChatInformationPresenter.h"
#include "groups/GroupChatSection.h"
#include "social/Popup_InspectProfile.h"
#include "tests/gallery/Gallery.h"
#include "tests/groups/GroupInspectorWorld.h"

namespace {

// The world is handed to KeepForTheCase before the function returns, so the reference stays valid
// after the local pointer is gone and while the picture is taken.
GroupInspectorWorld& FreshWorld(SceneDriver& driver, int32_t myState = 0) {
    auto world = std::make_shared<GroupInspectorWorld>(driver, myState);
    KeepForTheCase(world);
    return *world;
}

// A group of eight with me in `myState` (none: not listed).
ApiGroup Eagles(GroupInspectorWorld& w, bool open, int32_t myState) {
    const char* names[] = {"آرش", "بهار", "پویا", "تینا", "ثمین", "جواد", "چکاوک"};
    const int32_t coins[] = {12500, 9800, 9800, 7400, 3200, 1500, 400};
    std::vector<std::pair<std::string, int32_t>> members;
    for (int i = 0; i < 7; ++i) members.emplace_back(w.Earner(names[i], coins[i], i % 3 == 0), i == 0 ? (myState == 0 ? 1 : 0) : (i == 1 ? 1 : 2));
    if (myState >= 0) members.insert(members.begin() + 2, {w.me, myState});
    // The request's coins are higher than any member's, so it would stand at the top if it were
    // ranked among them.
    members.emplace_back(w.Earner("درخواست‌دهنده", 99999), 3);
    return w.Group("عقاب‌های طلایی", open, members);
}

void SetMyCoins(GroupInspectorWorld& w, int32_t coins) {
    // The whole metadata string is replaced, not merged: 8800 coins give
    // {"level":12,"total_earned_coins":8800}.
    w.server.World().EditAccount(w.me, [coins](TestAccount& account) {
        account.metadata = R"({"level":12,"total_earned_coins":)" + std::to_string(coins) + "}";
    });
}

// The flags choose the viewer's own group: with `ownGroup` it is the inspected one, with only
// `viewerInGroup` the world's first group stays, and with neither the viewer has none. `myState`
// is the viewer's place in the inspected group's list.
void Inspect(SceneDriver& driver, bool ownGroup, bool viewerInGroup, bool open, int32_t myState) {
    auto& w = FreshWorld(driver);
    SetMyCoins(w, 8800);
    const auto group = Eagles(w, open, myState);
    if (ownGroup) {
        w.nakama->group = group;
    } else if (!viewerInGroup) {
        w.Groupless();
    }
    // The viewer's coins and group are settled before this call, so the inspector opens on the
    // final state.
    w.Inspect(group);
    driver.Step(1);
}

}  // namespace

PEMTAR_GALLERY_CASE(Popup_InspectGroup_Owner) { Inspect(driver, true, true, false, 0); }
PEMTAR_GALLERY_CASE(Popup_InspectGroup_Deputy) { Inspect(driver, true, true, true, 1); }
PEMTAR_GALLERY_CASE(Popup_InspectGroup_Member) { Inspect(driver, true, true, true, 2); }
PEMTAR_GALLERY_CASE(Popup_InspectGroup_VisitorOpen) { Inspect(driver, false, false, true, -1); }
PEMTAR_GALLERY_CASE(Popup_InspectGroup_VisitorClosed) { Inspect(driver, false, false, false, -1); }
// A pending request has both halves: the viewer is listed in the group with state 3, yet has no
// group of their own.
PEMTAR_GALLERY_CASE(Popup_InspectGroup_Pending) { Inspect(driver, false, false, false, 3); }
PEMTAR_GALLERY_CASE(Popup_InspectGroup_OtherGroup) { Inspect(driver, false, true, true, -1); }

namespace {

void Profile(SceneDriver& driver, int32_t myState, bool onDeputy, bool otherGroup = false, bool groupless = false) {
    auto& w = FreshWorld(driver, myState);
    // The later flags override this choice: `otherGroup` swaps in a new player in a group of their
    // own, and `groupless` a new player who is put in none.
    std::string viewed = onDeputy ? w.deputy : w.member;
    if (otherGroup) {
        viewed = w.Earner("رها", 10);
        w.Group("گرگ‌های شمال", true, {{viewed, 1}});
    }
    if (groupless) viewed = w.Earner("مهمان", 10);
    auto& dialog = driver.OpenDialog<Popup_InspectProfile>();
    dialog.Setup(viewed);
    auto ref = WeakRef(&dialog);
    // The dialog may be gone while frames run, so the weak reference is tested first and ends the
    // wait before anything is read through it.
    w.RunUntil([&] { return !ref || ref->loadingObjects.front()->ActiveSelf() || ref->loadFailedText->GetGameObject().ActiveSelf(); });
    driver.Step(1);
}

}  // namespace

PEMTAR_GALLERY_CASE(Popup_InspectProfile_GroupOwnerOnMember) { Profile(driver, 0, false); }
PEMTAR_GALLERY_CASE(Popup_InspectProfile_GroupOwnerOnDeputy) { Profile(driver, 0, true); }
PEMTAR_GALLERY_CASE(Popup_InspectProfile_GroupDeputyOnMember) { Profile(driver, 1, false); }
PEMTAR_GALLERY_CASE(Popup_InspectProfile_GroupMemberOnMember) { Profile(driver, 2, false); }
PEMTAR_GALLERY_CASE(Popup_InspectProfile_GroupOther) { Profile(driver, 0, false, true); }
PEMTAR_GALLERY_CASE(Popup_InspectProfile_GroupNone) { Profile(driver, 0, false, false, true); }

namespace {

void Section(SceneDriver& driver, bool online) {
    auto& w = FreshWorld(driver);
    w.server.World().EditAccount(w.me, [](TestAccount& account) { account.online = true; });
    if (online) {
        for (const auto& id : {w.deputy, w.member}) {
            w.server.World().EditAccount(id, [](TestAccount& account) { account.online = true; });
        }
    }
    // The avatar is set on the server's group and on the client's copy, so both agree whichever
    // one the header draws from.
    w.server.World().With([&](auto& data) { data.groups.at(w.groupId).avatarUrl = "17"; });
    w.nakama->group->avatarUrl = "17";
    // The messages are stored before the section is set up, so they are there as history when it
    // opens.
    w.Keep(w.Message(w.deputy, w.Text("سلام به همه! امشب مسابقه تیمی داریم.")));
    w.Keep(w.Message(w.me, w.Text("من هستم!")));
    w.Keep(w.Message(w.member, w.Sticker("cosmetic_sticker_1")));
    Ui page = Ui(driver.Stage("GroupPage"));
    page.Fill("navy");
    Ui area = page.Child("SectionArea").Stretch({0, 0, 60, 0});
    auto* copy = driver.Catalogue().Instantiate(GroupChatSection::kTemplateKey, &area.Object());
    auto* section = copy->GetComponent<GroupChatSection>();
    section->Setup();
    auto* header = section->groupChatInformationPresenter.Get();
    // The online text is empty until the header has its answer, so this wait keeps the picture
    // from showing a header without its count.
    w.RunUntil([&] { return !header->onlineText->text.empty(); });
    driver.Step(1.5);
}

}  // namespace

PEMTAR_GALLERY_CASE(GroupChatSection_NobodyOnline) { Section(driver, false); }
PEMTAR_GALLERY_CASE(GroupChatSection_Online) { Section(driver, true); }
