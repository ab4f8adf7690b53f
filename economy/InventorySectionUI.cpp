/*
 * Turns a kind of cosmetic into a hidden, laid-out grid and then a paced run of cards.
 * SetupInventorySection prepares the grid and hands over to SpawnItems, which plans once and waits
 * after each step; Refresh empties the grid, reloads the player's data and takes the same path.
 * Fills share instantiatedCosmeticItem, which keeps a key from getting two cards, and
 * fillGeneration, which tells a resumed fill whether it is still the newest. The component can be
 * destroyed during a wait, so a weak reference is tested before members are used again.
 */
#include "economy/InventorySectionUI.h"

#include <exception>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/CosmeticItemPresenter.h"
#include "economy/InventoryCardPlan.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/MainScreenPanel.h"
#include "framework/core/ServiceLocator.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "server/NakamaManager.h"
#include "server/NakamaUserData.h"

namespace {

using BuildCheck = bool (CosmeticLoader::*)(const std::string&) const;

// A kind without a check gives null, and the inBuild test in SpawnItems then answers false for
// every key.
BuildCheck BuildListOf(InventoryItemType kind) {
    switch (kind) {
        case InventoryItemType::Avatar: return &CosmeticLoader::IsAvatarPackIncludedInBuild;
        case InventoryItemType::Frame: return &CosmeticLoader::IsFramePackIncludedInBuild;
        case InventoryItemType::Banner: return &CosmeticLoader::IsBannerPackIncludedInBuild;
        case InventoryItemType::Logo: return &CosmeticLoader::IsLogoPackIncludedInBuild;
        case InventoryItemType::Badge: return &CosmeticLoader::IsBadgePackIncludedInBuild;
        case InventoryItemType::Line: return &CosmeticLoader::IsLinePackIncludedInBuild;
        case InventoryItemType::Board: return &CosmeticLoader::IsBoardPackIncludedInBuild;
        case InventoryItemType::Sticker: return &CosmeticLoader::IsStickerPackIncludedInBuild;
        case InventoryItemType::Chat: return &CosmeticLoader::IsChatPackIncludedInBuild;
        default: return nullptr;
    }
}

}  // namespace

void InventorySectionUI::OnCreated() { nakamaManager = ServiceLocator::TryFind<NakamaManager>(); }

void InventorySectionUI::ShowContent(bool shown) {
    if (auto* content = gridContent.Get()) content->SetActive(shown);
}

Task<void> InventorySectionUI::SetupInventorySection(InventoryItemType kind, bool onlyOwned) {
    // Cards of another kind belong to a fill this one replaces.
    if (kind != inventoryItemType) ClearInventorySection();
    inventoryItemType = kind;
    ShowOnlyOwned = onlyOwned;
    ResetScrollToTop();
    ShowContent(false);
    ResetGridLayout(kind);
    auto self = WeakRef(this);
    std::exception_ptr failure;
    // Example: fill 1 is waiting when fill 2 starts. Fill 1 wakes, finds fillGeneration at 2 and
    // ends without an error; 2 != 1 below leaves the content hidden until fill 2 is done.
    uint64_t mine = 0;
    try {
        auto spawning = SpawnItems(kind, onlyOwned);
        mine = fillGeneration;  // the spawn has taken its number by now
        co_await std::move(spawning);
    } catch (...) {
        // Held back so that the content is shown again before the caller gets the error.
        failure = std::current_exception();
    }
    if (!self) co_return;
    // A newer fill keeps the content hidden until its own cards are in.
    if (failure || fillGeneration == mine) ShowContent(true);
    if (failure) std::rethrow_exception(failure);
}

// The content's top at the view's top. Put directly, not through the normalized position, which
// lays a content shorter than its view (an empty grid at the start of a fill) at the view's foot.
void InventorySectionUI::ResetScrollToTop() {
    auto* scroll = scrollRect.Get();
    // Zero means the top because BuildTemplate puts the content's anchors on the viewport's top
    // edge and its pivot on its own top.
    if (auto* content = scroll ? scroll->content.Get() : nullptr) content->SetAnchoredPosition({0, 0});
}

void InventorySectionUI::ResetGridLayout(InventoryItemType kind) {
    // Relies on the enumerators from Avatar to Chat forming one run; a kind outside it keeps the
    // layout already on the grid.
    if (kind < InventoryItemType::Avatar || kind > InventoryItemType::Chat) return;
    auto* grid = gridLayout.Get();
    if (!grid) return;
    const InventoryGridLayout& from = kind == InventoryItemType::Board ? twoColumnLayout : threeColumnLayout;
    grid->cellSize = from.cellSize;
    // The custom spacing wins over the layout's own: two board cells take 460 + 25 + 460 = 945
    // across before padding, where the template's 40 would give 960.
    grid->spacing = useCustomSpacing ? Vector2{25, 25} : from.spacing;
    grid->startCorner = from.startCorner;
    grid->startAxis = from.startAxis;
    grid->constraint = from.constraint;
    grid->constraintCount = from.constraintCount;
    grid->childAlignment = from.childAlignment;
    grid->padding = from.padding;
}

Task<void> InventorySectionUI::SpawnItems(InventoryItemType kind, bool onlyOwned) {
    const uint64_t generation = ++fillGeneration;
    auto self = WeakRef(this);
    // The local copy keeps the manager alive across the waits, even if the component goes.
    auto nakama = nakamaManager;
    auto loader = ServiceLocator::TryFind<CosmeticLoader>();
    const BuildCheck check = BuildListOf(kind);
    InventoryCardInput input;
    input.kind = kind;
    input.onlyOwned = onlyOwned;
    if (nakama) {
        input.catalogue = &nakama->inventoryItemDictionary;
        input.owned = &nakama->ownedInventoryItemList;
        if (auto list = nakama->economyDictionary.find(EconomyCategoryType::Inventory);
            list != nakama->economyDictionary.end()) {
            input.store = &list->second;
        }
        input.self = nakama->selfNakamaUserData.get();
    }
    input.inBuild = [loader, check](const std::string& key) { return loader && check && ((*loader).*check)(key); };
    input.carded = [this](const std::string& key) { return instantiatedCosmeticItem.count(key) > 0; };
    std::vector<std::string> log;
    // Taken once, at the start: the lists may change while the cards come.
    const auto steps = InventoryCardPlan::Plan(input, log);
    for (const auto& line : log) GlobalLogger::Log(line);
    const bool board = kind == InventoryItemType::Board;
    for (const auto& step : steps) {
        // A step without an item makes no card but still takes its wait. The key is tested again
        // because the plan is older than the cards made since, so two steps with one key give one
        // card.
        if (step.item && !instantiatedCosmeticItem.count(step.key)) {
            auto* catalogue = AssetCatalogue::Current();
            GameObject* copy = catalogue && gridContent ? catalogue->Instantiate(board ? boardCardTemplate : cardTemplate,
                                                                                 gridContent.Get())
                                                        : nullptr;
            auto* card = copy ? copy->GetComponent<CosmeticItemPresenter>() : nullptr;
            if (card) {
                instantiatedCosmeticItem[step.key] = WeakRef(card);
                // Read before the scale is zeroed: the pop-in brings x and y to 1 but z back to
                // this value.
                const Vector3 rest = copy->LocalScale();
                // Cards start invisible and pop in; the board card keeps its own scale.
                if (!board) copy->SetLocalScale(Vector3{0, 0, 0});
                auto cardRef = WeakRef(copy);
                // With the default delayTime a card waits 0.5 s and then grows for 0.5 s, so it
                // reaches full size about a second after it was made.
                Tween::DelayedCall(copy, delayTime, [cardRef, rest, board] {
                    if (auto* object = cardRef.Get(); object && !board) {
                        Tween::Scale(*object, Vector3{1, 1, rest.z}, kPopInSeconds).SetEase(Ease::OutBack);
                    }
                });
                // Not awaited, so a slow card does not hold up the next one. The callbacks hold
                // the grid weakly and do nothing once it is gone.
                FireAndForget(card->Setup(
                    step.item, step.storeItem, step.state,
                    [self] {
                        if (auto* grid = self.Get()) grid->OpenShopOfPanelMain();
                    },
                    [self](InventoryItemType refreshed) {
                        if (auto* grid = self.Get()) grid->RefreshInventory(refreshed);
                    }));
            }
        }
        co_await Delay(kStepSeconds);
        // The weak reference comes first, since fillGeneration cannot be read from a destroyed
        // component.
        if (!self || fillGeneration != generation) co_return;
    }
}

// Emptying the map matters as much as destroying the cards: a key left in it would count as carded
// and get no new card.
void InventorySectionUI::ClearInventorySection() {
    for (auto& [key, card] : instantiatedCosmeticItem) {
        if (auto* alive = card.Get()) alive->GetGameObject().Destroy();
    }
    instantiatedCosmeticItem.clear();
}

void InventorySectionUI::RefreshInventory(InventoryItemType kind) {
    StartTask([this, kind] { return Refresh(kind); }).Forget();
}

// The cards go before the reload, so the grid stays empty when there is no manager or the reload
// fails. A reload error is logged and ends here; an error from the fill passes on to the task.
Task<void> InventorySectionUI::Refresh(InventoryItemType kind) {
    ClearInventorySection();
    auto self = WeakRef(this);
    auto nakama = nakamaManager;
    if (!nakama) co_return;
    try {
        co_await nakama->GetSelfNakamaUserData();
        co_await nakama->GetInventoryWallet();
    } catch (const std::exception& error) {
        GlobalLogger::LogError(std::string("InventorySectionUI :: RefreshInventory failed: ") + error.what());
        co_return;
    }
    if (!self) co_return;
    GlobalLogger::Log("after RefreshInventory");
    nlohmann::ordered_json profile = nullptr;
    if (nakama->selfNakamaUserData) profile = *nakama->selfNakamaUserData;
    GlobalLogger::Log("after RefreshInventory nakamaManager.selfNakamaUserData " + profile.dump());
    GlobalLogger::Log("after RefreshInventory nakamaManager.ownedInventoryItemList " +
                      nlohmann::ordered_json(nakama->ownedInventoryItemList).dump());
    // ShowOnlyOwned holds the choice of the latest SetupInventorySection, so a refresh keeps the
    // grid's filter.
    co_await SetupInventorySection(kind, ShowOnlyOwned);
}

void InventorySectionUI::OpenShopOfPanelMain() {
    if (auto* screen = GetGameObject().GetComponentInParent<MainScreenPanel>(true)) screen->LandOn(MainScreenTab::Shop);
}

void InventorySectionUI::OnInventoryUpdate() {
    RefreshInventory(InventoryItemType::Avatar);
    RefreshInventory(InventoryItemType::Sticker);
    RefreshInventory(InventoryItemType::Board);
}
