// The layouts of the sticker and quick-chat pickers and of their entries.
#include "board/AvatarPresenter.h"
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/Ui.h"
#include "match/ChatItemPresenter.h"
#include "match/Popup_ChooseChat.h"
#include "match/Popup_ChooseSticker.h"
#include "match/StickerItemPresenter.h"

namespace {

// Used for the grid's cells and for the entry templates, so the two sizes have to change together.
// Three columns take 750 of the card's 960, which leaves 210 for the insets and the gaps.
constexpr float kEntrySide = 250;
constexpr int kColumns = 3;

// The dialog card with a grid of entries; gives the grid.
GameObject& BuildPicker(GameObject& root, CosmeticPicker& picker, const char* title) {
    // The dialog comes first because the grid is hung inside its card's content.
    auto& card = detail::BuildDialogRoot(root, picker, {960, 780});
    picker.SetTitle(title);
    Ui grid = card.Content().Child("Items").Stretch({24, 24, 24, 24});
    grid.Grid({kEntrySide, kEntrySide}, {Ui::Space("m"), Ui::Space("m")}, kColumns);
    return grid.Object();
}

// One entry: a raised card, the cosmetic on it, a lock in the corner and the price below.
void BuildEntry(Ui entry, PickerItemPresenter& presenter) {
    presenter.backgroundImage = WeakRef(&entry.Frame("row"));
    // Locked entries sit dimmed, the lock and price over them.
    presenter.lockColor = Ui::Theme().Colour("textMuted");
    presenter.button = WeakRef(&entry.Add<Button>());
    // The background is what receives the tap for the button, so it has to take part in hit
    // testing.
    presenter.backgroundImage->raycastTarget = true;

    Ui lock = entry.Child("Lock").Anchor(Ui::kTopRight).Size(60, 60).Offset(-30, -30);
    lock.Picture("UI/Icon_Lock");
    // The presenter switches this whole object on and off with the locked state, so anything added
    // under it follows the lock.
    presenter.lockGameObject = WeakRef(&lock.Object());

    Ui price = entry.Child("Price").Anchor(Ui::kBottom).Size(190, 54).Offset(0, 34);
    price.Fill("shadow", "pill");
    Ui priceRow = price.Child("Row").Stretch({12, 12, 4, 4}).Row("xs", {}, TextAnchor::MiddleCenter);
    // The coin is a starting picture; ShowPrice swaps in the badge of the actual currency.
    presenter.priceIcon = WeakRef(&priceRow.Child("Icon").Size(44, 44).Picture("Currency/Coin"));
    Text& amount = priceRow.Child("Amount").Size(120, 48).Label("", "Amount", TextAnchor::MiddleCenter);
    amount.fontSize = 34;
    // Keeps a long amount on one line instead of breaking it inside the low price pill.
    amount.wrap = false;
    presenter.priceText = WeakRef(&amount);
    // The reference is to the pill, not the row inside it, so hiding the price also hides its
    // backing.
    presenter.priceGameObject = WeakRef(&price.Object());
}

}  // namespace

// The two pickers share one base and differ here in the kind name and in the loader function that
// checks whether a pack is in the build.
Popup_ChooseChat::Popup_ChooseChat() : CosmeticPicker({"chat", &CosmeticLoader::IsChatPackIncludedInBuild}) {}

Popup_ChooseSticker::Popup_ChooseSticker()
    : CosmeticPicker({"sticker", &CosmeticLoader::IsStickerPackIncludedInBuild}) {}

void Popup_ChooseChat::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& picker = root.AddComponent<Popup_ChooseChat>();
    picker.chatParent = WeakRef(&BuildPicker(root, picker, "چت سریع"));
    // Ties the picker to the entry layout: this key must be the one under which BuildItemTemplate
    // is registered, or no entries can be made.
    picker.chatPrefab = kItemTemplateKey;
}

void Popup_ChooseChat::BuildItemTemplate(GameObject& root) {
    Ui entry = Ui(root).Size(kEntrySide, kEntrySide);
    auto& presenter = entry.Add<PopupChooseChat::ChatItemPresenter>();
    BuildEntry(entry, presenter);
    Ui picture = entry.Child("Chat").Stretch({34, 34, 24, 62});
    presenter.chatImage = WeakRef(&picture.Picture("Cosmetics/Chat_Default"));
    // The picture is added after BuildEntry has made the lock and the price, so it would be drawn
    // over them; moving it to the front of the sibling order puts it beneath.
    picture.Object().SetAsFirstSibling();
}

void Popup_ChooseSticker::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& picker = root.AddComponent<Popup_ChooseSticker>();
    picker.stickerParent = WeakRef(&BuildPicker(root, picker, "استیکر"));
    picker.stickerPrefab = kItemTemplateKey;
    // Has to follow BuildPicker, which creates the card being looked up. If no card is found the
    // field stays unset, and the debug check in OnCreated covers it.
    if (auto* card = root.GetComponentInChildren<DialogCard>(true); card && card->card) {
        picker.basePopupRectTransform = WeakRef(card->card->GetComponent<RectTransform>());
    }
}

void Popup_ChooseSticker::BuildItemTemplate(GameObject& root) {
    Ui entry = Ui(root).Size(kEntrySide, kEntrySide);
    auto& presenter = entry.Add<PopupChooseSticker::StickerItemPresenter>();
    BuildEntry(entry, presenter);
    // An empty holder: StickerItemPresenter puts the sticker's copy in it and reads its size to
    // scale the picture, so changing 160 here resizes the stickers shown in the picker.
    Ui parent = entry.Child("Sticker").Anchor(Ui::kCenter).Size(160, 160).Offset(0, 22);
    presenter.parent = WeakRef(&parent.Object());
    parent.Object().SetAsFirstSibling();  // under the lock and the price
}

void Popup_ChooseChat::OnCreated() {
    // The base set-up must still run, as this override replaces it. The field check that follows
    // exists in debug builds alone.
    CosmeticPicker::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"chatParent", chatParent != nullptr}, {"chatPrefab", !chatPrefab.empty()}});
#endif
}

void Popup_ChooseSticker::OnCreated() {
    CosmeticPicker::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"stickerParent", stickerParent != nullptr},
                                     {"stickerPrefab", !stickerPrefab.empty()},
                                     {"basePopupRectTransform", basePopupRectTransform != nullptr}});
#endif
}

void RegisterStickerTemplates(AssetCatalogue& catalogue) {
    // The sticker packs beyond the default one: each a picture, sized by the seat's bubble.
    for (const char* name : {"Sticker_Love", "Sticker_Wow", "Sticker_Sad"}) {
        // The builder runs later, when the template is needed, so the name is captured by value;
        // it points to a string literal and stays valid. The same name serves as template key and
        // picture name: "Sticker_Love" draws "Cosmetics/Sticker_Love".
        catalogue.RegisterTemplate(name, [name](GameObject& root) {
            Ui sticker = Ui(root).Size(AvatarPresenter::StickerSize, AvatarPresenter::StickerSize);
            sticker.Child("Picture").Stretch().Picture(std::string("Cosmetics/") + name);
        });
    }
}
