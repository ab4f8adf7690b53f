// The group chat's layout: the scrolling list of bubbles with the load-more row at its top, the
// bar with the message field, the send and sticker buttons, the scroll-down button over the
// list's corner, the loading overlay and the sender tooltip.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/ListView.h"
#include "framework/ui/TextField.h"
#include "framework/ui/Ui.h"
#include "framework/widgets/LoadingAnimation.h"
#include "groups/GroupChatMessageItemPresenter.h"
#include "groups/GroupChatMessageTooltip.h"
#include "groups/GroupChatPresenter.h"

void GroupChatPresenter::BuildTemplate(GameObject& root) {
    Ui ui = Ui(root).Stretch();
    auto& chat = ui.Add<GroupChatPresenter>();
    using Item = GroupChatMessageItemPresenter;
    chat.leftItemTemplate = Item::kLeftTemplateKey;
    chat.rightItemTemplate = Item::kRightTemplateKey;
    chat.alertItemTemplate = Item::kAlertTemplateKey;
    chat.partyInviteItemTemplate = Item::kPartyInviteTemplateKey;
    chat.joinRequestItemTemplate = Item::kJoinRequestTemplateKey;

    constexpr float kBar = 170;
    Ui area = ui.Child("Chat").Stretch({30, 30, 0, kBar + 10});
    area.Frame("panel");
    auto& list = ListView::Build(area, "ChatList", {1000, 1200});
    Ui(list.GetGameObject()).Stretch({10, 10, 14, 14});
    chat.scrollRect = list.scroll;
    chat.content = list.content;

    Ui more = list.Content().Child("LoadMoreRow").Size(1000, 120);
    auto& moreButton = GameButton::Build(more, "LoadMoreButton", ButtonKind::Secondary, "پیام‌های قبلی", {440, 96});
    chat.loadMoreButton = moreButton.button;
    more.Object().SetActive(false);
    chat.loadMoreRow = WeakRef(&more.Object());

    auto& down = GameButton::BuildIcon(area, "ScrollDownButton", "Group/Icon_ScrollDown", 110);
    Ui(down.GetGameObject()).Anchor(Ui::kBottomLeft).Offset(90, 90);
    down.GetGameObject().SetActive(false);
    chat.scrollDownButton = down.button;

    // The bar: the field at the reading side, then send and sticker.
    Ui bar = ui.Child("InputBar").Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size(0, kBar);
    bar.Frame("panel");
    Ui row = bar.Child("Row").Stretch({24, 24, 20, 28});
    row.Row("s", {}, TextAnchor::MiddleRight);
    auto& field = TextField::Build(row, "MessageInput", "پیامت را بنویس...", {700, 116});
    chat.messageInput = field.input;
    chat.chatButton = GameButton::BuildIcon(row, "ChatButton", "Group/Icon_Send", 116).button;
    chat.stickerButton = GameButton::BuildIcon(row, "StickerButton", "Group/Icon_Sticker", 116).button;

    chat.loadingAnimation = WeakRef(&LoadingAnimation::Build(root));
    chat.groupChatMessageTooltip = WeakRef(&GroupChatMessageTooltip::Build(root, *list.scroll.Get()));
}
