// The add-friend page's layout: the back button and title, the friend-code card (hint, field,
// send button and error line), the suggestions list with its empty notice, the page's loading
// overlay; and the suggestion row template.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/AvatarView.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/ListView.h"
#include "framework/ui/TextField.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/widgets/TemplateBuilders.h"
#include "social/FriendSugestionItemPresenter.h"
#include "social/Panel_AddFriend.h"

namespace {

// Shared by the row template's root and the ListRow inside it, so that the two keep the same
// width.
constexpr float kRowWidth = 940;

}  // namespace

// The panel component is added before the widgets, because the listeners capture a weak reference
// to it and its editor-set fields are filled in as each widget is built.
void Panel_AddFriend::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& screen = root.AddComponent<Panel_AddFriend>();
    auto self = WeakRef(&screen);
    Ui ui(root);
    ui.Child("Background").Stretch().Picture("UI/Background_Main", false);
    auto& back = GameButton::BuildBack(ui);
    Ui(back.GetGameObject()).Anchor(Ui::kTopLeft).Offset(96, -96);
    back.button->onClick.AddPersistentListener([self] {
        if (self) self->Close();
    });
    ui.Child("Title").Anchor(Ui::kTop).Size(700, 110).Offset(0, -96).Label("افزودن دوست", "Title", TextAnchor::MiddleCenter);

    // The friend code.
    Ui codeCard = ui.Child("CodeCard").Anchor(Ui::kTop).Pivot({0.5f, 1}).Size(980, 540).Offset(0, -220);
    codeCard.Frame("panel");
    // The column has 540 - 30 - 20 = 490 units of height. Its four children take 70 + 140 + 70 +
    // 150 = 430, which leaves 60 for the three gaps; a taller child needs a taller card.
    Ui code = codeCard.Child("Column").Stretch({30, 30, 30, 20});
    code.Column("s", {}, TextAnchor::UpperCenter);
    auto& hint = code.Child("Hint").Size(900, 70).Label("کد دوستی بازیکن را بنویس و درخواست بفرست", "Body",
                                                           TextAnchor::MiddleCenter);
    hint.wrap = false;
    Ui entry = code.Child("Entry").Size(900, 140);
    // The field (600) and the button (280) take 880 of the entry's 900, so 20 is left for the gap
    // between them.
    entry.Row("s", {}, TextAnchor::MiddleCenter);
    auto& field = TextField::Build(entry, "InputText", "کد دوستی", {600, 130});
    field.input->characterLimit = 64;
    screen.InputText = field.input;
    GameButton::Build(entry, "AddFriendButton", ButtonKind::Primary, "ارسال", {280, 130})
        .button->onClick.AddPersistentListener([self] {
            if (self) self->AddFriendButton();
        });
    // Built with empty text but a fixed height, so the note below does not move when SendByCode
    // writes an error here.
    auto& error = code.Child("ErrorText").Size(900, 70).Label("", "Body", TextAnchor::MiddleCenter);
    error.color = Ui::Theme().Colour("danger");
    error.wrap = false;
    screen.errorText = WeakRef(&error);
    auto& note = code.Child("Note").Size(900, 150).Label(
        "کد دوستی هر بازیکن در پروفایلش نوشته شده؛ کد خودت را هم از پروفایلت کپی کن و برای دوستانت بفرست.",
        "Caption", TextAnchor::MiddleCenter);
    note.color = Ui::Theme().Colour("textMuted");

    // The suggestions.
    ui.Child("SuggestionsTitle").Anchor(Ui::kTop).Pivot({0.5f, 1}).Size(940, 90).Offset(0, -780)
        .Label("پیشنهاد دوستی", "Heading");
    // The card ends 220 + 540 = 760 below the top and the heading runs from 780 to 870, so the
    // list starts at 880. Changing the card's height means moving both.
    Ui listArea = ui.Child("Suggestions").Stretch({50, 50, 880, 80});
    auto& list = ListView::Build(listArea, "SuggestionsList", {980, 1060});
    Ui(list.GetGameObject()).Stretch();
    // Rows are parented to the list's content object, not to the list itself.
    screen.suggestionsParent = WeakRef(&list.content->GetGameObject());
    // A sibling of the list and not a row in it, so showing or hiding the notice leaves the list's
    // content alone.
    Ui nothing = listArea.Child("NothingText").Anchor(Ui::kTop).Pivot({0.5f, 1}).Size(900, 360).Offset(0, -40);
    nothing.Frame("row");
    nothing.Child("Icon").Anchor(Ui::kTop).Size(120, 120).Offset(0, -40).Picture("UI/Icon_Person");
    auto& nothingLabel = nothing.Child("Text").Stretch({40, 40, 170, 30}).Label(
        "هنوز پیشنهادی نداری. با هر بازی آنلاین، هم‌بازی‌هایت این‌جا پیدا می‌شوند.", "Body", TextAnchor::MiddleCenter);
    nothingLabel.wrap = true;
    // Hidden until SetupSuggestionsSection finds no suggestions and decides whether to show it.
    nothing.Object().SetActive(false);
    screen.nothingText = WeakRef(&nothing.Object());

    screen.loadingAnimation = WeakRef(&LoadingAnimation::Build(root));
}

// The presenter builds little of its own: it points its fields at the parts ListRow and its avatar
// already have. A change to those parts therefore changes what the presenter writes to.
void FriendSugestionItemPresenter::BuildTemplate(GameObject& root) {
    Ui ui = Ui(root).Size(kRowWidth, ListRow::kHeight);
    auto& row = ListRow::Build(ui, "Row", kRowWidth);
    auto& presenter = ui.Add<FriendSugestionItemPresenter>();
    auto* face = row.GetGameObject().GetComponent<Image>();
    // The row's picture is the click area of the button added below, so it has to accept pointer
    // hits.
    face->raycastTarget = true;
    auto& inspect = row.GetGameObject().AddComponent<Button>();
    inspect.targetGraphic = WeakRef<Graphic>(face);
    presenter.inspectProfileButton = WeakRef(&inspect);
    auto* avatar = row.avatar.Get();
    presenter.avatarImage = avatar->avatar;
    presenter.frameImage = avatar->frame;
    auto* star = avatar->levelBadge->GetComponent<Image>();
    star->preserveAspect = true;
    avatar->levelBadge->SetActive(true);
    presenter.levelImage = WeakRef(star);
    presenter.levelText = avatar->levelText;
    // Null presence: this template gives a suggested player no online state.
    avatar->SetPresence(std::nullopt);
    presenter.displayNameText = row.title;
    // The name stays empty in the template; displayNameText points at this same title.
    row.Set("", "هم‌بازی در بازی آنلاین");
    // This field holds the button labelled for adding a friend. It is separate from
    // inspectProfileButton, which covers the whole row.
    presenter.directChatButton =
        GameButton::Build(row.Actions(), "DirectChatButton", ButtonKind::Success, "افزودن", {300, 110}).button;
}
