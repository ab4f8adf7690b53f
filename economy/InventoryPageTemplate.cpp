// The inventory tab's layout: the inner tab bar at the top, and under it the two inner tabs, each
// a sub-tab bar over its grid with its own loading overlay. Marks for the entrance and leave
// tweens sit beside the parts they move.
#include <vector>

#include "economy/AnimationInventoryPage.h"
#include "economy/InventoryPage.h"
#include "economy/InventorySectionUI.h"
#include "economy/InventoryTabController.h"
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/extensions/GameExtensionsNames.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/widgets/TabManager.h"

namespace {

constexpr float kInnerBarHeight = 120, kSubBarHeight = 104, kTop = 20, kWidth = 1010;
// How far the bodies come from, and the grids leave to.
constexpr float kSlide = 1500;
constexpr RectOffset kGridInset{20, 20, kSubBarHeight + 16, 0};

// A mark at the centre of `parent`, `offset` away.
RectTransform& Mark(Ui parent, std::string name, Vector2 offset) {
    return parent.Child(std::move(name)).Anchor(Ui::kCenter).Size(0, 0).Offset(offset.x, offset.y).Rect();
}

// A mark laid out as a part stretched over `parent` with `inset`, `offset` away from it.
RectTransform& StretchedMark(Ui parent, std::string name, RectOffset inset, Vector2 offset) {
    Ui mark = parent.Child(std::move(name)).Stretch(inset);
    const Vector2 rest = mark.Rect().AnchoredPosition();
    mark.Rect().SetAnchoredPosition({rest.x + offset.x, rest.y + offset.y});
    return mark.Rect();
}

std::vector<TabManager::TabEntry> Tabs(const std::vector<InventoryItemType>& kinds) {
    std::vector<TabManager::TabEntry> tabs;
    for (auto kind : kinds) tabs.push_back({MemberName(kind), "", GameExtensions::ToStringFarsi(kind), nullptr, ""});
    return tabs;
}

// One inner tab: its sub-tab bar, the grid under it and the overlay over both.
template <typename Controller>
Controller& BuildBody(Ui body, GameObject*& gridView) {
    auto& controller = body.Add<Controller>();
    const auto& kinds = controller.Kinds();
    Ui barArea = body.Child("SubTabs").Anchor(Ui::kTop).Size(kWidth, kSubBarHeight).Offset(0, 0);
    auto& bar = TabManager::Build(barArea, "SubTabBar", TabType::EmbededTab, Tabs(kinds), kSubBarHeight);
    bar._currentIndex = 0;
    controller.tabManager = WeakRef(&bar);
    Ui grid = body.Child("GridView").Stretch(kGridInset);
    gridView = &grid.Object();
    if (auto* catalogue = AssetCatalogue::Current()) {
        if (auto* section = catalogue->Instantiate(InventorySectionUI::kTemplateKey, &grid.Object())) {
            controller.inventorySectionUI = WeakRef(section->GetComponent<InventorySectionUI>());
        }
    }
    controller.loadingAnimation = WeakRef(&LoadingAnimation::Build(body.Object()));
    return controller;
}

}  // namespace

void InventoryPage::BuildTemplate(GameObject& root) {
    Ui ui = Ui(root).Stretch();
    auto& page = ui.Add<InventoryPage>();
    auto& animation = ui.Add<AnimationInventoryPage>();
    page.animationInventoryPage = WeakRef(&animation);

    Ui bodies = ui.Child("Bodies").Stretch({0, 0, kTop + kInnerBarHeight + 16, 0});
    Ui profileBody = bodies.Child("ProfileBody").Stretch();
    Ui cosmeticBody = bodies.Child("CosmeticBody").Stretch();
    GameObject *profileGrid = nullptr, *cosmeticGrid = nullptr;
    auto& profile = BuildBody<ProfileInventoryController>(profileBody, profileGrid);
    auto& cosmetic = BuildBody<CosmeticInventoryController>(cosmeticBody, cosmeticGrid);
    page.profileTabManager = profile.tabManager;
    page.cosmeticTabManager = cosmetic.tabManager;

    Ui innerArea = ui.Child("InnerTabs").Anchor(Ui::kTop).Size(760, kInnerBarHeight).Offset(0, -kTop);
    auto& inner = TabManager::Build(innerArea, "InnerTabBar", TabType::EmbededTab,
                                    {{"ProfileTab", "", "پروفایل", &profileBody.Object(), ""},
                                     {"CosmeticTab", "", "آیتم‌ها", &cosmeticBody.Object(), ""}},
                                    kInnerBarHeight);
    inner._currentIndex = kProfileTab;
    profileBody.Object().SetActive(true);
    cosmeticBody.Object().SetActive(false);
    page.innerTabManager = WeakRef(&inner);

    // The two inner-tab buttons slide on their own, so the bar's row stops placing them.
    if (auto* row = inner.GetGameObject().Find("Tabs")) {
        if (auto* layout = row->GetComponent<HorizontalLayoutGroup>()) layout->SetEnabled(false);
        const float half = (760 - 12) / 4.0f + 3;
        for (size_t i = 0; i < row->ChildCount(); ++i) {
            if (auto* rect = row->GetChild(i)->GetComponent<RectTransform>()) {
                rect->SetAnchoredPosition({i == 0 ? half : -half, 0});
            }
        }
        animation.profileTabButton = WeakRef(row->GetChild(0));
        animation.cosmeticTabButton = WeakRef(row->GetChild(1));
        Ui rowUi(*row);
        animation.profileButtonEnd = WeakRef(&Mark(rowUi, "ProfileButtonEnd", {half, 0}));
        animation.profileButtonStart = WeakRef(&Mark(rowUi, "ProfileButtonStart", {half + 900, 0}));
        animation.cosmeticButtonEnd = WeakRef(&Mark(rowUi, "CosmeticButtonEnd", {-half, 0}));
        animation.cosmeticButtonStart = WeakRef(&Mark(rowUi, "CosmeticButtonStart", {-half - 900, 0}));
    }
    animation.profileTabBody = WeakRef(&profileBody.Object());
    animation.cosmeticTabBody = WeakRef(&cosmeticBody.Object());
    animation.profileGridView = WeakRef(profileGrid);
    animation.cosmeticGridView = WeakRef(cosmeticGrid);
    animation.bodyEnd = WeakRef(&StretchedMark(bodies, "BodyEnd", {}, {0, 0}));
    animation.bodyStart = WeakRef(&StretchedMark(bodies, "BodyStart", {}, {0, -kSlide}));
    // Both grid views sit alike in their bodies, so one pair of marks serves both.
    animation.gridStart = WeakRef(&StretchedMark(profileBody, "GridStart", kGridInset, {0, 0}));
    animation.gridEnd = WeakRef(&StretchedMark(profileBody, "GridEnd", kGridInset, {0, -kSlide}));

    page.loadingAnimation = WeakRef(&LoadingAnimation::Build(root));
}
