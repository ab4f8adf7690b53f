// The direct chat's layout: the back button and the header card with the friend's avatar,
// name and presence; the message list with its empty notice and scroll-down button; the input
// bar with the sticker and send buttons; the loading overlay. And the two bubble templates: the
// friend's at the left, the player's own at the right.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/ui/AvatarView.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/ListView.h"
#include "framework/ui/TextField.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/widgets/TemplateBuilders.h"
#include "social/ChatMessageDataManager.h"
#include "social/ChatPlayerPresenter.h"
#include "social/ChatViewItem.h"
#include "social/ChatViewManager.h"
#include "social/Panel_DirectChat.h"

namespace {

constexpr float kListWidth = 1000;
constexpr float kHeaderHeight = 230;
constexpr float kInputBarHeight = 190;

Text& NoWrap(Text& text) {
    text.wrap = false;
    return text;
}

// A bubble on the speaker's side of the list: `own` at the right.
void BuildBubble(GameObject& root, bool own) {
    Ui ui = Ui(root).Size(kListWidth, 150);
    auto& item = ui.Add<ChatViewItem>();
    // The bubble's picture gives its tail a side strip: the body keeps the usual margin beside it.
    item.stringMsgBackgroundXOffset = 64;
    const Vector2 corner = own ? Ui::kTopRight : Ui::kTopLeft;
    const Vector2 pivot = own ? Vector2{1, 1} : Vector2{0, 1};
    const float inward = own ? -24.0f : 24.0f;

    Ui pop = ui.Child("Bubble").Stretch().Pivot(pivot);
    item.targetAnimationObject = WeakRef(&pop.Object());

    Ui text = pop.Child("StringMessage").Stretch();
    item.stringMessageObject = WeakRef(&text.Object());
    Ui background = text.Child("Background").Anchor(corner).Pivot(pivot).Size(200, 150).Offset(inward, 0);
    item.messageBackgroundImage = WeakRef(&background.Sliced(own ? "Chat/Bubble_Own" : "Chat/Bubble_Friend"));
    // The tail's side keeps a little more room.
    // Centred over the body, a little away from the tail's side.
    Ui words = background.Child("MessageText").Anchor(Ui::kTop).Pivot({0.5f, 1}).Size(160, 60).Offset(own ? -12 : 12, -24);
    auto& message = words.Label("", "Body", TextAnchor::UpperRight);
    message.wrap = true;
    // A player's words show as typed: markup in them colours nothing.
    message.richText = false;
    // The font's own line height leaves room for every mark above and below; a chat line
    // packs tighter, so a one-line message keeps the bubble at its least height.
    message.fontSize = 38;
    message.lineSpacing = 0.6f;
    item.messageText = WeakRef(&message);
    Ui ageLine = background.Child("CreationTime").StretchWidth(40, 0).Offset(0, 30);
    ageLine.Rect().SetSizeDelta({-52, 40});
    auto& age = NoWrap(ageLine.Label("", "Caption", own ? TextAnchor::MiddleLeft : TextAnchor::MiddleRight));
    age.color = Ui::Theme().Colour(own ? "text" : "textMuted");
    item.stringCreationTimeText = WeakRef(&age);
    // Nothing deletes a message from its bubble; the button stays hidden.
    auto& remove = GameButton::BuildIcon(text, "DeleteButton", "UI/Icon_Close", 60);
    remove.GetGameObject().SetActive(false);
    item.stringDeleteButton = remove.button;

    Ui picture = pop.Child("PictureMessage").Stretch();
    item.pictureMessageObject = WeakRef(&picture.Object());
    Ui sticker = picture.Child("StickerBackground").Anchor(corner).Pivot(pivot).Size(240, 240).Offset(inward, 0);
    item.pictureBackgroundImage = WeakRef(&sticker.Sliced("Chat/StickerBubble"));
    picture.Object().SetActive(false);
}

}  // namespace

void Panel_DirectChat::BuildLeftBubble(GameObject& root) { BuildBubble(root, false); }
void Panel_DirectChat::BuildRightBubble(GameObject& root) { BuildBubble(root, true); }

void Panel_DirectChat::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& screen = root.AddComponent<Panel_DirectChat>();
    auto self = WeakRef(&screen);
    Ui ui(root);
    ui.Child("Background").Stretch().Picture("UI/Background_Main", false);

    // The header: back at the far side, the friend at the reading side.
    Ui header = ui.Child("Header").Anchor(Ui::kTop).Pivot({0.5f, 1}).Size(1040, kHeaderHeight).Offset(0, -40);
    auto& face = header.Frame("row");
    face.raycastTarget = true;
    auto& presenter = header.Add<ChatPlayerPresenter>();
    screen.chatPlayerPresenter = WeakRef(&presenter);
    auto& inspect = header.Add<Button>();
    inspect.targetGraphic = WeakRef<Graphic>(&face);
    presenter.itemButton = WeakRef(&inspect);
    const float pad = Ui::Space("m");
    auto& avatar = AvatarView::Build(header, "Avatar", kHeaderHeight - 2 * pad);
    Ui(avatar.GetGameObject()).Anchor(Ui::kRight).Offset(-pad, 0);
    presenter.playerProfileImage = avatar.avatar;
    presenter.playerFrameImage = avatar.frame;
    auto* star = avatar.levelBadge->GetComponent<Image>();
    star->preserveAspect = true;
    avatar.levelBadge->SetActive(true);
    presenter.playerLevelImage = WeakRef(star);
    presenter.playerLevelText = avatar.levelText;
    avatar.SetPresence(std::nullopt);
    Ui lines = header.Child("Lines").Anchor(Ui::kRight).Pivot({1, 0.5f}).Size(600, 160).Offset(-(kHeaderHeight + pad), 0);
    lines.Column(6, {}, TextAnchor::MiddleRight);
    presenter.friendPlayerNameText = WeakRef(&NoWrap(lines.Child("FriendPlayerName").Size(600, 84).Label("", "Heading")));
    Ui status = lines.Child("Status").Size(600, 56);
    status.Row("xs", {}, TextAnchor::MiddleRight);
    presenter.playerStatusIcon = WeakRef(&status.Child("PlayerStatusIcon").Size(46, 46).Picture("Offline_UI_Icon"));
    presenter.playerStatusText = WeakRef(&NoWrap(status.Child("PlayerStatusText").Size(540, 56).Label("", "Body")));
    auto& back = GameButton::BuildBack(header);
    Ui(back.GetGameObject()).Anchor(Ui::kLeft).Offset(pad + 62, 0);
    back.button->onClick.AddPersistentListener([self] {
        if (self) self->Close();
    });

    // The messages.
    Ui listArea = ui.Child("Messages").Stretch({40, 40, kHeaderHeight + 60, kInputBarHeight + 20});
    auto& list = ListView::Build(listArea, "MessageList", {kListWidth, 1400});
    Ui(list.GetGameObject()).Stretch();
    auto& data = Ui(list.GetGameObject()).Add<ChatMessageDataManager>();
    auto& view = Ui(list.GetGameObject()).Add<ChatViewManager>();
    view.chatViewItemTemplateLeft = kLeftBubbleKey;
    view.chatViewItemTemplateRight = kRightBubbleKey;
    view.chatMessageDataManager = WeakRef(&data);
    view.scrollRect = list.scroll;
    view.contentRect = list.content;
    screen.chatMessageDataManager = WeakRef(&data);
    screen.chatViewManager = WeakRef(&view);
    Ui(list.content->GetGameObject()).Column("s", {0, 0, 20, 20}, TextAnchor::UpperCenter).FitContent(false, true);

    Ui nothing = listArea.Child("EmptyChat").Anchor(Ui::kCenter).Size(860, 360);
    nothing.Frame("row");
    nothing.Child("Icon").Anchor(Ui::kTop).Size(120, 120).Offset(0, -40).Picture("UI/Icon_Chat");
    nothing.Child("Text").Stretch({40, 40, 170, 30}).Label("هنوز پیامی رد و بدل نشده. اولین پیام را تو بفرست!", "Body",
                                                           TextAnchor::MiddleCenter).wrap = true;
    nothing.Object().SetActive(false);
    screen.emptyChatNotice = WeakRef(&nothing.Object());

    Ui loadingList = listArea.Child("ListLoading").Anchor(Ui::kCenter).Size(140, 140);
    loadingList.Picture("UI/Spinner");
    loadingList.Object().SetActive(false);
    view.loadingAnimationObject = WeakRef(&loadingList.Object());

    auto& down = GameButton::BuildIcon(ui, "ScrollDownButton", "Chat/Icon_ScrollDown", 120);
    Ui(down.GetGameObject()).Anchor(Ui::kBottomLeft).Offset(110, kInputBarHeight + 90);
    down.GetGameObject().SetActive(false);
    screen.scrollDownButton = down.button;

    // The input bar: the line at the reading side, stickers and send at the far side.
    Ui bar = ui.Child("InputBar").Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size(0, kInputBarHeight);
    bar.Frame("panel");
    Ui row = bar.Child("Row").Stretch({30, 30, 20, 30});
    row.Row("s", {}, TextAnchor::MiddleCenter);
    auto& field = TextField::Build(row, "SendMsgInputField", "پیامت را بنویس…", {720, 130});
    field.input->characterLimit = kInputCharacterLimit;
    screen.sendMsgInputField = field.input;
    screen.stickerButton = GameButton::BuildIcon(row, "StickerButton", "Chat/Icon_Sticker", 124).button;
    screen.chatButton = GameButton::BuildIcon(row, "ChatButton", "Chat/Icon_Send", 124).button;

    screen.loadingAnimation = WeakRef(&LoadingAnimation::Build(root));
}
