/*
 * Shows one cosmetic: hides the nine picture groups, loads the data asset that suits the item's
 * type, and turns on that type's group. SetupUi chooses the load and hands it to ShowAsset, a
 * coroutine that waits, runs a small fill function for the kind and returns the asset's name to
 * the caller. A load may outlast the component, so the fill reaches it through a weak reference.
 * Stickers go on to ShowSticker, which places a copy of a template and remembers it so that the
 * next sticker can remove it.
 */
#include "economy/InventoryContentController.h"

#include <stdexcept>

#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/EditorFields.h"

namespace {

void Show(const WeakRef<GameObject>& group) {
    if (auto* object = group.Get()) object->SetActive(true);
}

// A null sprite is stored too, which clears the picture of an earlier cosmetic; PutList relies on
// this.
void Put(const WeakRef<Image>& image, SpriteRef sprite) {
    if (auto* picture = image.Get()) picture->sprite = std::move(sprite);
}

// Picture i of the asset's list into image i; a list shorter than the images leaves the rest empty.
void PutList(const std::vector<WeakRef<Image>>& images, const std::vector<SpriteRef>& sprites) {
    // With four images and three sprites, image 3 gets nullptr; with five sprites, the last is not
    // used.
    for (size_t i = 0; i < images.size(); ++i) Put(images[i], i < sprites.size() ? sprites[i] : nullptr);
}

// The loaded asset, or the error the caller's waiting operation ends with.
template <typename T>
const T& Loaded(const std::shared_ptr<const T>& asset, const char* kind, const std::string& name) {
    // The reference returned leads into the caller's asset, so the caller must hold the shared_ptr
    // for as long as it uses the data.
    if (!asset) throw std::runtime_error(std::string("InventoryContentController: no ") + kind + " data for \"" + name + "\"");
    return *asset;
}

// Waits for the kind's asset, fills the preview from it (unless the preview went meanwhile) and
// gives the asset's Persian full name.
template <typename T, typename Fill>
Task<std::string> ShowAsset(WeakRef<InventoryContentController> self, Task<std::shared_ptr<const T>> loading,
                            const char* kind, std::string name, Fill fill) {
    // `asset` stays in the coroutine's frame and keeps `data` alive to the end. The parameters are
    // taken by value for the same reason: references to the caller's variables could dangle after
    // the wait.
    const auto asset = co_await std::move(loading);
    const T& data = Loaded(asset, kind, name);
    // The component may have been destroyed during the wait, so it is looked up only now. The
    // missing-asset error above does not depend on it, and the name is returned even when there is
    // nothing left to fill.
    if (auto* controller = self.Get()) fill(*controller, data);
    co_return data.FullNameFr();
}

}  // namespace

void InventoryContentController::OnCreated() {
    // May find nothing if the loader is not registered yet; SetupUi then looks again.
    cosmeticLoader = ServiceLocator::TryFind<CosmeticLoader>();
#ifndef NDEBUG
    // Checked in debug builds alone. The two lists must hold four images each, the number
    // BuildTemplate makes.
    CheckEditorFields("InventoryContentController",
                      {{"avatarImage", avatarImage.Get() != nullptr},
                       {"frameImage", frameImage.Get() != nullptr},
                       {"bannerImage", bannerImage.Get() != nullptr},
                       {"logoImage", logoImage.Get() != nullptr},
                       {"badgeImageList", badgeImageList.size() == 4},
                       {"lineImageList", lineImageList.size() == 4},
                       {"boardImage", boardImage.Get() != nullptr},
                       {"stickerContent", stickerContent.Get() != nullptr},
                       {"chatImage", chatImage.Get() != nullptr}});
#endif
}

void InventoryContentController::HideAll() {
    // Loops over addresses, so the weak references are not copied; a group that is gone is
    // skipped.
    for (const auto* group : {&avatarContent, &frameContent, &bannerContent, &logoContent, &badgeContent, &lineContent,
                              &boardContent, &stickerContent, &chatContent}) {
        if (auto* object = group->Get()) object->SetActive(false);
    }
}

// The task ends with the cosmetic's name, with "None" for the None type, or with an empty string
// for a number outside the kinds. A missing item, loader or asset ends it with an exception, which
// the awaiting caller must handle.
Task<std::string> InventoryContentController::SetupUi(std::shared_ptr<const InventoryItem> item,
                                                      InventoryContentOrigin from) {
    // Stored before the load starts, because ShowSticker reads it after the wait to decide whether
    // to animate.
    origin = from;
    // Runs before the checks, so a call that throws or returns early leaves the preview blank
    // instead of showing the previous cosmetic.
    HideAll();
    if (!item) throw std::invalid_argument("InventoryContentController: no item to show");
    const std::string name = item->ItemName;
    const InventoryItemType type = item->ItemType;
    if (type == InventoryItemType::None) co_return "None";
    // The enumerators run from Avatar (0) to Chat (8) without gaps, so two comparisons cover them;
    // a value of 9 ends here, before any loader is needed.
    if (type < InventoryItemType::Avatar || type > InventoryItemType::Chat) co_return "";
    // The local shared_ptr keeps the loader alive across the wait, even if the component and its
    // own pointer go.
    auto loader = cosmeticLoader ? cosmeticLoader : ServiceLocator::TryFind<CosmeticLoader>();
    if (!loader) throw std::runtime_error("InventoryContentController: no cosmetic loader");
    using C = InventoryContentController;
    auto self = WeakRef(this);
    switch (type) {
        case InventoryItemType::Avatar: {
            auto showing = ShowAsset(self, loader->GetAvatarData(name), "avatar", name,
                                     [](C& c, const AvatarCosmeticScriptableObject& a) {
                                         // The picture is set before the group is turned on, so
                                         // the group does not appear with the earlier avatar. The
                                         // other picture kinds keep this order.
                                         Put(c.avatarImage, a.GetSprite());
                                         Show(c.avatarContent);
                                     });
            co_return co_await std::move(showing);
        }
        case InventoryItemType::Frame: {
            auto showing = ShowAsset(self, loader->GetFrameData(name), "frame", name,
                                     [](C& c, const FrameCosmeticScriptableObject& a) {
                                         Put(c.frameImage, a.GetSprite());
                                         Show(c.frameContent);
                                     });
            co_return co_await std::move(showing);
        }
        case InventoryItemType::Banner: {
            auto showing = ShowAsset(self, loader->GetBannerData(name), "banner", name,
                                     [](C& c, const BannerCosmeticScriptableObject& a) {
                                         Put(c.bannerImage, a.GetSprite());
                                         Show(c.bannerContent);
                                     });
            co_return co_await std::move(showing);
        }
        case InventoryItemType::Logo: {
            auto showing = ShowAsset(self, loader->GetLogoData(name), "logo", name,
                                     [](C& c, const LogoCosmeticScriptableObject& a) {
                                         Put(c.logoImage, a.GetSprite());
                                         Show(c.logoContent);
                                     });
            co_return co_await std::move(showing);
        }
        case InventoryItemType::Badge: {
            auto showing = ShowAsset(self, loader->GetBadgeData(name), "badge", name,
                                     [](C& c, const BadgeCosmeticScriptableObject& a) {
                                         // The list's order decides the seat: sprite 0 goes to the
                                         // first badge image, and so on.
                                         PutList(c.badgeImageList, a.GetSpriteList());
                                         Show(c.badgeContent);
                                     });
            co_return co_await std::move(showing);
        }
        case InventoryItemType::Line: {
            auto showing = ShowAsset(self, loader->GetLineData(name), "line", name,
                                     [](C& c, const LineCosmeticScriptableObject& a) {
                                         // Takes the vertical pictures, which suit the tall,
                                         // narrow cells that BuildTemplate lays side by side.
                                         PutList(c.lineImageList, a.GetVerticalSpriteList());
                                         Show(c.lineContent);
                                     });
            co_return co_await std::move(showing);
        }
        case InventoryItemType::Board: {
            auto showing = ShowAsset(self, loader->GetBoardData(name), "board", name,
                                     [](C& c, const BoardCosmeticScriptableObject& a) {
                                         // A board is three layers from one asset, all set before
                                         // their shared group is shown.
                                         Put(c.gameBackgroundImage, a.GetGameBackgroundSprite());
                                         Put(c.boardImage, a.GetBoardSprite());
                                         Put(c.dotImage, a.GetDotSprite());
                                         Show(c.boardContent);
                                     });
            co_return co_await std::move(showing);
        }
        case InventoryItemType::Sticker: {
            auto showing = ShowAsset(self, loader->GetStickerData(name), "sticker", name,
                                     [name](C& c, const StickerCosmeticScriptableObject& a) {
                                         c.ShowSticker(a.GetPrefab(), name);
                                     });
            co_return co_await std::move(showing);
        }
        case InventoryItemType::Chat: {
            auto showing = ShowAsset(self, loader->GetChatData(name), "chat", name,
                                     [](C& c, const ChatCosmeticScriptableObject& a) {
                                         Put(c.chatImage, a.GetSprite());
                                         Show(c.chatContent);
                                     });
            co_return co_await std::move(showing);
        }
        default: co_return "";
    }
}

// The pack's animated sticker in place of the still picture: it plays in a dialog or a reward,
// and stands still on a grid card, where many of them would move at once.
void InventoryContentController::ShowSticker(const std::string& prefab, const std::string& itemName) {
    auto* content = stickerContent.Get();
    if (!content) return;
    // The earlier copy is removed first, or stickers would pile up in the group. Resetting the
    // reference keeps it empty if no new copy can be made.
    if (auto* previous = stickerCopy.Get()) previous->Destroy();
    stickerCopy = {};
    if (auto* still = stickerImage.Get()) still->GetGameObject().SetActive(false);
    content->SetActive(true);
    auto* catalogue = AssetCatalogue::Current();
    GameObject* copy = catalogue ? catalogue->Instantiate(prefab, content) : nullptr;
    // Logs and returns without throwing, so the caller still gets the cosmetic's name for its
    // title.
    if (!copy) {
        GlobalLogger::LogError("InventoryContentController: no sticker object for \"" + itemName + "\"");
        return;
    }
    stickerCopy = WeakRef(copy);
    const bool animated = origin != InventoryContentOrigin::CosmeticItemPresenter;
    // Sets the state both ways, whatever the template had: MatchResultRewardItem gives true,
    // CosmeticItemPresenter gives false.
    for (auto* animator : copy->GetComponentsInChildren<Animator>(true)) animator->SetEnabled(animated);
    // The pack's sticker is made for a chat bubble: here it fills the group.
    if (auto* rect = copy->GetComponent<RectTransform>()) {
        // With the anchors on the group's opposite corners, the size delta is added to the group's
        // own size, so zero makes the copy exactly as large: 200 by 200 in a group of 200 by 200.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta({0, 0});
        rect->SetAnchoredPosition({0, 0});
    }
}
