/*
 * Setup picks the section for the requested kind, runs that kind's edit handler and loads the
 * previews under an overlay. The edit handlers mark their tab or row, then go through
 * UpdateInventoryAndBuyItem, which refills the grid and points the buy-new button at the same
 * kind. A profile update from the event broker runs ShowPreviews again without the name and the
 * button bindings. Coroutines that touch the dialog after a wait check a weak reference first,
 * because it can be destroyed meanwhile. OnCreated has to run before Setup, which uses the
 * services looked up there.
 */
#include "economy/Popup_InspectCosmetic.h"

#include "economy/InventorySectionUI.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/EventBroker.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/MainScreenPanel.h"
#include "framework/core/ServiceLocator.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/extensions/GameExtensionsNames.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/widgets/LoadingAnimation.h"
#include "server/NakamaManager.h"
#include "server/NakamaUserData.h"

namespace {

// An unset reference, or one whose object is gone, is skipped, so callers can pass editor fields
// without checking them.
void Show(const WeakRef<GameObject>& node, bool shown) {
    if (auto* object = node.Get()) object->SetActive(shown);
}

void Put(const WeakRef<Image>& image, SpriteRef sprite) {
    if (auto* picture = image.Get()) picture->sprite = std::move(sprite);
}

// Clearing first makes a new binding replace the old one. Without it, going from the avatar tab to
// the frame tab would leave the buy-new button with an action for each kind.
void Rebind(const WeakRef<Button>& button, std::function<void()> action) {
    auto* target = button.Get();
    if (!target) return;
    target->onClick.RemoveAllListeners();
    target->onClick.AddListener(std::move(action));
}

// Profile names are optional; a missing one reaches the loader as an empty string, so the lookup
// call is still made.
std::string Or(const std::optional<std::string>& text) { return text.value_or(""); }

// Position in this table is position in lineImageList and badgeImageList: entry 0 is drawn with
// Player_One's sprite, entry 3 with Player_Four's.
constexpr PlayerID kSeats[] = {PlayerID::Player_One, PlayerID::Player_Two, PlayerID::Player_Three, PlayerID::Player_Four};

}  // namespace

void Popup_InspectCosmetic::OnCreated() {
    Popup::OnCreated();
    // Each lookup may come back null, so every later use of these three services is guarded.
    cosmeticLoader = ServiceLocator::TryFind<CosmeticLoader>();
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    eventBroker = ServiceLocator::TryFind<EventBroker>();
}

void Popup_InspectCosmetic::OnDestroyed() {
    // The handler is removed only if Setup added it, so the broker keeps no handler on a destroyed
    // dialog.
    if (listening && eventBroker) eventBroker->SelfNakamaUserDataUpdated.Remove(*this, &Popup_InspectCosmetic::OnSelfNakamaUserDataUpdated);
    listening = false;
    Popup::OnDestroyed();
}

void Popup_InspectCosmetic::ShowLoading(bool shown) {
    if (auto* overlay = loadingAnimation.Get()) overlay->SetShown(shown);
}

void Popup_InspectCosmetic::Setup(InventoryItemType kind) {
    nakamaUserData = nakamaManager ? nakamaManager->selfNakamaUserData : nullptr;
    inventoryItemType = kind;
    // The flag keeps a repeated Setup from adding the handler twice, which would redraw the
    // previews twice for one update.
    if (eventBroker && !listening) {
        eventBroker->SelfNakamaUserDataUpdated.Add(*this, &Popup_InspectCosmetic::OnSelfNakamaUserDataUpdated);
        listening = true;
    }
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    ShowLoading(true);
    GlobalLogger::Log("Popup_InspectCosmetic " + MemberName(kind));
    // The range tests rely on the enum's order: Avatar to Logo and Badge to Board must each stay
    // contiguous. A kind in neither range leaves both sections as they were and fills no grid.
    if (kind >= InventoryItemType::Avatar && kind <= InventoryItemType::Logo) {
        Show(profileSection, true);
        Show(cosmeticSection, false);
    } else if (kind >= InventoryItemType::Badge && kind <= InventoryItemType::Board) {
        Show(profileSection, false);
        Show(cosmeticSection, true);
    }
    switch (kind) {
        case InventoryItemType::Avatar: OnEditAvatar(); break;
        case InventoryItemType::Frame: OnEditFrame(); break;
        case InventoryItemType::Banner: OnEditBanner(); break;
        case InventoryItemType::Logo: OnEditLogo(); break;
        case InventoryItemType::Badge: OnEditBadge(); break;
        case InventoryItemType::Line: OnEditLine(); break;
        case InventoryItemType::Board: OnEditBoard(); break;
        default: break;
    }
    // The task gets its own shared pointer to the profile, so the data outlives the waits even if
    // the manager swaps in a newer profile.
    StartTask([this, profile = nakamaUserData] { return SetupAndHideOverlay(profile); }).Forget();
}

Task<void> Popup_InspectCosmetic::SetupAndHideOverlay(std::shared_ptr<const NakamaUserData> profile) {
    auto self = WeakRef(this);
    // An error while loading is logged and goes no further, so the overlay is still lifted and the
    // dialog stays usable with whatever previews were already set.
    try {
        co_await SetupUi(std::move(profile));
    } catch (const std::exception& error) {
        GlobalLogger::LogError(std::string("Popup_InspectCosmetic :: previews failed: ") + error.what());
    }
    if (self) ShowLoading(false);
}

// The index does double duty: it picks the tab to light and is cast straight to the kind, so the
// order of tabs[] must match the enum's first four values. With index 2 the banner tab turns white
// with its "on" sprite and the other three turn grey. A sprite list that is too short leaves the
// picture as it is but still tints it.
void Popup_InspectCosmetic::OnEditProfileTab(int index, const char* logLine) {
    PlayDialogSound("BUTTON");
    GlobalLogger::Log(logLine);
    const WeakRef<Image>* tabs[] = {&avatarSelectionImage, &frameSelectionImage, &bannerSelectionImage, &logoSelectionImage};
    for (int i = 0; i < 4; ++i) {
        auto* picture = tabs[i]->Get();
        if (!picture) continue;
        const auto& sprites = i == index ? inventortyOnSprites : inventortyOffSprites;
        if (static_cast<size_t>(i) < sprites.size()) picture->sprite = sprites[static_cast<size_t>(i)];
        picture->color = i == index ? Color::White() : Color(kUnselectedGrey, kUnselectedGrey, kUnselectedGrey, 1);
    }
    UpdateInventoryAndBuyItem(static_cast<InventoryItemType>(index));
}

void Popup_InspectCosmetic::OnEditAvatar() { OnEditProfileTab(0, "OnEditAvatar Clicked"); }
void Popup_InspectCosmetic::OnEditFrame() { OnEditProfileTab(1, "OnEditFrame Clicked"); }
void Popup_InspectCosmetic::OnEditBanner() { OnEditProfileTab(2, "OnEditBanner Clicked"); }
void Popup_InspectCosmetic::OnEditLogo() { OnEditProfileTab(3, "OnEditLogo Clicked"); }

void Popup_InspectCosmetic::OnEditCosmeticTab(InventoryItemType kind, const char* logLine) {
    PlayDialogSound("BUTTON");
    GlobalLogger::Log(logLine);
    // The row being edited loses its pen while the other two show theirs; for Board, boardPen goes
    // off and linePen and badgePen come on.
    Show(boardPen, kind != InventoryItemType::Board);
    Show(linePen, kind != InventoryItemType::Line);
    Show(badgePen, kind != InventoryItemType::Badge);
    if (auto* grid = inventorySectionUI.Get()) grid->ClearInventorySection();
    UpdateInventoryAndBuyItem(kind);
}

void Popup_InspectCosmetic::OnEditBoard() { OnEditCosmeticTab(InventoryItemType::Board, "OnEditBoard Clicked"); }
void Popup_InspectCosmetic::OnEditLine() { OnEditCosmeticTab(InventoryItemType::Line, "OnEditLine Clicked"); }
void Popup_InspectCosmetic::OnEditBadge() { OnEditCosmeticTab(InventoryItemType::Badge, "OnEditBadge Clicked"); }

void Popup_InspectCosmetic::UpdateInventoryAndBuyItem(InventoryItemType kind) {
    auto self = WeakRef(this);
    // The kind is captured by value, so the button buys for the tab selected last; the weak
    // reference makes a late tap harmless once the dialog is gone.
    Rebind(buyNewItemButton, [self, kind] {
        if (auto* dialog = self.Get()) dialog->BuyNewItem(kind);
    });
    if (auto* text = buyNewItemText.Get()) {
        text->text = GameExtensions::ToFixFarsi("خرید " + GameExtensions::ToStringFarsi(kind) + " جدید", false, true);
    }
    auto* grid = inventorySectionUI.Get();
    if (!grid) return;
    grid->ClearInventorySection();
    // The fill runs as its own task and is not awaited, so the tab responds at once. The grid is
    // looked up again when the task starts, since it may have been destroyed by then.
    StartTask([grid = WeakRef(grid), kind]() -> Task<void> {
        if (auto* alive = grid.Get()) co_await alive->SetupInventorySection(kind, true);
    }).Forget();
}

void Popup_InspectCosmetic::BuyNewItem(InventoryItemType kind) {
    if (buyButton) return;
    buyButton = true;
    PlayDialogSound("BUTTON");
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return;
    auto [up, panel] = coordinator->GetIfPanelIsUp<MainScreenPanel>(1);
    if (!up || !panel) return;
    ShowLoading(true);
    // The search covers the whole scene, so the main screen's own grids are emptied along with
    // this dialog's before the inventory tab is switched and filled.
    if (auto* scene = Scene::Current()) {
        for (size_t i = 0; i < scene->RootCount(); ++i) {
            auto* root = scene->GetRoot(i);
            if (!root) continue;
            for (auto* grid : root->GetComponentsInChildren<InventorySectionUI>(true)) grid->ClearInventorySection();
        }
    }
    panel->InventorySwitchTabs(kind);
    auto self = WeakRef(this);
    // The overlay covers the tab switch for 0.3 seconds, then all popups close, including the one
    // this dialog was opened over. Both the dialog and the coordinator are looked up again, as
    // either may be gone by then.
    Tween::DelayedCall(this, kBuyNewCloseSeconds, [self] {
        if (auto* dialog = self.Get()) dialog->ShowLoading(false);
        if (auto* alive = ClientCoordinator::Instance()) alive->CloseAllPopup();
    });
}

Task<void> Popup_InspectCosmetic::SetupUi(std::shared_ptr<const NakamaUserData> profile) {
    co_await ShowPreviews(std::move(profile), true);
}

void Popup_InspectCosmetic::OnSelfNakamaUserDataUpdated() {
    // The manager's current profile is read afresh here; nakamaUserData keeps the one Setup took.
    auto profile = nakamaManager ? nakamaManager->selfNakamaUserData : nullptr;
    StartTask([this, profile] { return ShowPreviews(profile, false); }).Forget();
}

// The pictures come in two batches, the profile items first and then board, line and badge, so the
// first four appear without waiting for the rest. An item that fails to load leaves its current
// picture and text in place.
Task<void> Popup_InspectCosmetic::ShowPreviews(std::shared_ptr<const NakamaUserData> profile, bool full) {
    auto loader = cosmeticLoader;
    if (!profile || !loader) co_return;
    auto self = WeakRef(this);
    auto avatar = co_await loader->GetAvatarData(Or(profile->AvatarName));
    auto frame = co_await loader->GetFrameData(Or(profile->Frame));
    auto banner = co_await loader->GetBannerData(Or(profile->Banner));
    auto logo = co_await loader->GetLogoData(Or(profile->Logo));
    // Fields may be touched only after this test, and the second batch needs its own because it
    // waits again. The loader is held in a local so that it survives the waits.
    if (!self) co_return;
    if (avatar) Put(avatarImage, avatar->GetSprite());
    if (frame) Put(frameImage, frame->GetSprite());
    if (banner) Put(bannerImage, banner->GetSprite());
    if (logo) Put(logoImage, logo->GetSprite());
    if (full) {
        if (auto* name = displayNameText.Get()) name->text = GameExtensions::ToFixFarsi(Or(profile->DisplayName));
    }
    auto board = co_await loader->GetBoardData(Or(profile->Board));
    auto line = co_await loader->GetLineData(Or(profile->Line));
    auto badge = co_await loader->GetBadgeData(Or(profile->Badge));
    if (!self) co_return;
    if (board) {
        if (auto* text = boardText.Get()) text->text = GameExtensions::ToFixFarsi(board->NameFr());
        Put(boardImage, board->GetBoardSprite());
    }
    if (line) {
        if (auto* text = lineText.Get()) text->text = GameExtensions::ToFixFarsi(line->NameFr());
        // The loop stops at the shorter of the image list and the four seats, so a list with fewer
        // images is filled as far as it goes.
        for (size_t i = 0; i < lineImageList.size() && i < 4; ++i) Put(lineImageList[i], line->GetVerticalSprite(kSeats[i]));
    }
    if (badge) {
        if (auto* text = badgeText.Get()) text->text = GameExtensions::ToFixFarsi(badge->NameFr());
        for (size_t i = 0; i < badgeImageList.size() && i < 4; ++i) {
            Put(badgeImageList[i], badge->GetSpriteByPlayerID(kSeats[i]));
            if (!full) {
                if (auto* picture = badgeImageList[i].Get()) picture->color = Color::White();
            }
        }
    }
    // A redraw ends here, since the edit buttons keep the actions bound by the full pass.
    if (!full) co_return;
    Rebind(boardEditButton, [self] {
        if (auto* dialog = self.Get()) dialog->OnEditBoard();
    });
    Rebind(lineEditButton, [self] {
        if (auto* dialog = self.Get()) dialog->OnEditLine();
    });
    Rebind(badgeEditButton, [self] {
        if (auto* dialog = self.Get()) dialog->OnEditBadge();
    });
}

void Popup_InspectCosmetic::Close() {
    // A second call returns before the sounds and the base close, so both happen once.
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}
