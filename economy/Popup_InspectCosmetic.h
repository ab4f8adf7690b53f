#pragma once
// Where players change what they wear: the own profile dialog opens it over itself on the kind
// whose edit button was pressed. A profile section (avatar, frame, banner, logo and the name,
// one tab a kind) and a cosmetic section (board, line and badge, each with its preview, name and
// edit button) over a grid of the kind's owned cosmetics; picking one there equips it, and the
// previews follow the profile update. The buy-new button leads to the inventory tab of the main
// screen on the same kind, once per dialog.
#include <memory>
#include <string>
#include <vector>

#include "economy/InventoryItemType.h"
#include "engine/Color.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "engine/world/Sprite.h"
#include "framework/CosmeticEditorOpener.h"

class Button;
class CosmeticLoader;
class EventBroker;
class Image;
class InventorySectionUI;
class NakamaManager;
class Text;
struct NakamaUserData;

class Popup_InspectCosmetic final : public InspectCosmeticDialog {
public:
    static constexpr double kBuyNewCloseSeconds = 0.3;
    // The unselected tabs' grey (161, 161, 161).
    static constexpr float kUnselectedGrey = 0.6313726f;

    std::shared_ptr<CosmeticLoader> cosmeticLoader;
    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<EventBroker> eventBroker;

    // Editor-set: the profile section.
    WeakRef<GameObject> profileSection;
    WeakRef<Image> avatarImage, frameImage, bannerImage, logoImage;
    WeakRef<Image> avatarSelectionImage, frameSelectionImage, bannerSelectionImage, logoSelectionImage;
    WeakRef<Button> avatarTabButton, frameTabButton, bannerTabButton, logoTabButton;
    WeakRef<Text> displayNameText;
    std::vector<std::shared_ptr<const Sprite>> inventortyOnSprites, inventortyOffSprites;  // avatar, frame, banner, logo
    // Editor-set: the cosmetic section.
    WeakRef<GameObject> cosmeticSection;
    WeakRef<Text> boardText;
    WeakRef<Image> boardImage;
    WeakRef<Button> boardEditButton;
    WeakRef<GameObject> boardPen;
    WeakRef<Text> lineText;
    std::vector<WeakRef<Image>> lineImageList;
    WeakRef<Button> lineEditButton;
    WeakRef<GameObject> linePen;
    WeakRef<Text> badgeText;
    std::vector<WeakRef<Image>> badgeImageList;  // one a seat
    WeakRef<Button> badgeEditButton;
    WeakRef<GameObject> badgePen;
    // Editor-set: the grid and the buy-new button.
    WeakRef<InventorySectionUI> inventorySectionUI;
    WeakRef<Button> buyNewItemButton;
    WeakRef<Text> buyNewItemText;

    std::shared_ptr<const NakamaUserData> nakamaUserData;
    InventoryItemType inventoryItemType = InventoryItemType::None;
    bool buyButton = false;  // the buy-new button has been used

    void Setup(InventoryItemType kind) override;
    void OnEditAvatar();
    void OnEditFrame();
    void OnEditBanner();
    void OnEditLogo();
    void OnEditBadge();
    void OnEditLine();
    void OnEditBoard();
    [[nodiscard]] Task<void> SetupUi(std::shared_ptr<const NakamaUserData> profile);
    void UpdateInventoryAndBuyItem(InventoryItemType kind);
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    // The previews of the profile; `full` also sets the name and binds the edit buttons, and a
    // redraw (not full) paints the badges in full white.
    [[nodiscard]] Task<void> ShowPreviews(std::shared_ptr<const NakamaUserData> profile, bool full);
    [[nodiscard]] Task<void> SetupAndHideOverlay(std::shared_ptr<const NakamaUserData> profile);
    void OnSelfNakamaUserDataUpdated();
    void OnEditProfileTab(int index, const char* logLine);
    void OnEditCosmeticTab(InventoryItemType kind, const char* logLine);
    void BuyNewItem(InventoryItemType kind);
    void ShowLoading(bool shown);

    bool listening = false;
};
