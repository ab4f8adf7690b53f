// The group chat in the group tab's place: an empty chat, a conversation with texts and stickers
// on both sides, alerts and the load-more row, the invitations in each party state with join
// requests as the owner sees them and as a member does, every alert, and the sender tooltip.
#include "engine/ui/Button.h"
#include "framework/ui/Ui.h"
#include "groups/GroupChatMessageItemPresenter.h"
#include "groups/GroupChatMessageTooltip.h"
#include "tests/gallery/Gallery.h"
#include "tests/groups/GroupChatWorld.h"

namespace {

GroupChatWorld& FreshWorld(SceneDriver& driver, int32_t myState = 0) { return KeptWorld<GroupChatWorld>(driver, myState); }

// The tab's place: a navy page with the group's name above the chat.
GroupChatPresenter& Open(GroupChatWorld& world) {
    Ui page = Ui(world.driver.Stage("GroupPage"));
    page.Fill("navy");
    page.Child("Title").StretchWidth(160, 1).Offset(0, -60).Label("اتحاد شیرهای پارس", "Title", TextAnchor::MiddleCenter);
    Ui area = page.Child("ChatArea").Stretch({0, 0, 240, 0});
    auto& view = world.OpenChat(&area.Object());
    world.driver.Step(1);
    return view;
}

}  // namespace

PEMTAR_GALLERY_CASE(GroupChat_Empty) { Open(FreshWorld(driver)); }

PEMTAR_GALLERY_CASE(GroupChat_Conversation) {
    auto& w = FreshWorld(driver);
    const char* lines[] = {"سلام به همه!", "امشب ساعت ۹ مسابقه تیمی داریم، کی هست؟", "من هستم، حتما!", "منم میام"};
    w.Keep(w.Message(w.member, "{}", 3));
    for (int round = 0; round < 2; ++round) {
        w.Keep(w.Message(w.deputy, w.Text(lines[0 + round])));
        w.Keep(w.Message(w.me, w.Text(round ? "یک پیام طولانی‌تر که باید در چند خط بشکند تا اندازه حباب درست دیده شود." : lines[2])));
        w.Keep(w.Message(w.member, w.Sticker("cosmetic_sticker_1")));
        w.Keep(w.Message(w.me, w.Sticker("cosmetic_sticker_2")));
    }
    w.Keep(w.Message(w.member, w.Text(lines[3])));
    w.Keep(w.Message(w.deputy, "{}", 6));
    Open(w);
}

PEMTAR_GALLERY_CASE(GroupChat_InvitesAndRequestAsOwner) {
    auto& w = FreshWorld(driver);
    w.Keep(w.Message(w.deputy, w.Invite(w.deputy, PartyStatusEnum::OpenToJoin, "2_8_0")));
    w.Keep(w.Message(w.deputy, w.Invite(w.deputy, PartyStatusEnum::Full, "4_8_2")));
    w.Keep(w.Message(w.deputy, w.Invite(w.deputy, PartyStatusEnum::MatchStarted, "4_8_0")));
    w.Keep(w.Message(w.asker, w.Request(w.asker)));
    Open(w);
}

PEMTAR_GALLERY_CASE(GroupChat_RequestAsMember) {
    auto& w = FreshWorld(driver, 2);
    w.Keep(w.Message(w.member, w.Text("یک نفر درخواست داده")));
    w.Keep(w.Message(w.asker, w.Request(w.asker)));
    Open(w);
}

PEMTAR_GALLERY_CASE(GroupChat_Alerts) {
    auto& w = FreshWorld(driver);
    for (int code : {3, 4, 5, 6, 7, 9}) w.Keep(w.Message(code % 2 ? w.member : w.deputy, "{}", code));
    Open(w);
}

PEMTAR_GALLERY_CASE(GroupChat_Tooltip) {
    auto& w = FreshWorld(driver);
    w.Keep(w.Message(w.deputy, w.Text("سلام! کسی بازی می‌کنه؟")));
    w.Keep(w.Message(w.me, w.Text("آره، بیا")));
    auto& view = Open(w);
    auto* content = &view.content->GetGameObject();
    for (size_t i = 0; i < content->ChildCount(); ++i) {
        auto* item = content->GetChild(i)->GetComponent<GroupChatMessageItemPresenter>();
        if (item && item->personInfo.userID == w.deputy && !item->tapButtons.empty()) {
            item->tapButtons[0]->onClick.Invoke();
            break;
        }
    }
    driver.Step(0.5);
}
