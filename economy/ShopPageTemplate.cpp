// The shop tab's layout: a scrolled list of two sections, each a banner with the currency's
// picture and name over a three-column grid of cards, gems first; the coming-soon view in the
// list's place; marks for the list's leave tween beside it; the tab's loading overlay on top.
#include "economy/AnimationShopPage.h"
#include "economy/ShopPage.h"
#include "economy/ShopUiItem.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/Ui.h"
#include "framework/widgets/LoadingAnimation.h"

namespace {

constexpr float kListWidth = 1040, kBannerHeight = 150;
constexpr int kColumns = 3;
constexpr Vector2 kCardSpacing{20, 26};
// How far the list leaves to.
constexpr float kSlide = 1200;

// A section's banner: its ribbon with the currency's picture and name; it widens in from the
// middle on entrance.
GameObject& Banner(Ui parent, std::string name, const std::string& ribbon, const std::string& icon, std::string title) {
    Ui banner = parent.Child(std::move(name)).Prefer(kListWidth - 40, kBannerHeight);
    banner.Sliced(ribbon);
    banner.Child("Icon").Anchor(Ui::kRight).Size(150, 150).Offset(-50, 8).Picture(icon);
    auto& text = banner.Child("Title").Stretch({220, 220, 10, 34}).Label(std::move(title), "Title", TextAnchor::MiddleCenter);
    text.wrap = false;
    return banner.Object();
}

GameObject& CardGrid(Ui parent, std::string name) {
    Ui grid = parent.Child(std::move(name)).Prefer(kListWidth, -1);
    grid.Grid({ShopUiItem::kWidth, ShopUiItem::kHeight}, kCardSpacing, kColumns).FitContent(false, true);
    grid.Object().GetComponent<GridLayoutGroup>()->padding = {0, 0, 20, 30};
    return grid.Object();
}

// In place of the packs where purchasing is not offered.
GameObject& ComingSoon(Ui page) {
    Ui view = page.Child("ComingSoonView").Stretch();
    Ui card = view.Child("Card").Anchor(Ui::kCenter).Size(920, 1000).Offset(0, 20);
    card.Frame("card");
    Ui column = card.Child("Column").Stretch({50, 50, 60, 60}).Column("m", {}, TextAnchor::MiddleCenter);
    column.Child("Picture").Size(520, 520).Picture("Shop/ComingSoon");
    column.Child("Title").Size(820, 150).Label("به‌زودی", "Display", TextAnchor::MiddleCenter).wrap = false;
    column.Child("Note").Size(820, 170).Label("بسته‌های سکه و الماس به‌زودی در فروشگاه برای شما آماده می‌شوند.",
                                             "BodyMuted", TextAnchor::MiddleCenter).wrap = true;
    view.Object().SetActive(false);
    return view.Object();
}

// A mark laid out as the list, `offset` away from it.
RectTransform& Mark(Ui page, std::string name, Vector2 offset) {
    Ui mark = page.Child(std::move(name)).Stretch();
    const Vector2 rest = mark.Rect().AnchoredPosition();
    mark.Rect().SetAnchoredPosition({rest.x + offset.x, rest.y + offset.y});
    return mark.Rect();
}

}  // namespace

void ShopPage::BuildTemplate(GameObject& root) {
    Ui ui = Ui(root).Stretch();
    auto& page = ui.Add<ShopPage>();
    auto& animation = ui.Add<AnimationShopPage>();
    page.animationShopPage = WeakRef(&animation);
    page.cardTemplate = ShopUiItem::kTemplateKey;

    Ui list = ui.Child("NormalView").Stretch();
    page.normalView = WeakRef(&list.Object());
    Ui viewport = list.Child("Viewport").Stretch();
    viewport.Add<RectMask2D>();
    // Drags anywhere in the list scroll it, between the cards too.
    viewport.Fill("navy").color.a = 0;
    viewport.Object().GetComponent<Image>()->raycastTarget = true;
    Ui content = viewport.Child("Content").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 0);
    content.Column(0, {0, 0, 10, 60}, TextAnchor::UpperCenter).FitContent(false, true);
    content.Object().GetComponent<VerticalLayoutGroup>()->childControlHeight = true;
    page.contentGo = WeakRef(&content.Object());
    page.gemBanner = WeakRef(&Banner(content, "GemBanner", "Shop/Banner_Gem", "Currency/Gem", "الماس"));
    page.gemsContent = WeakRef(&CardGrid(content, "GemsContent"));
    page.coinBanner = WeakRef(&Banner(content, "CoinBanner", "Shop/Banner_Coin", "Currency/Coin", "سکه"));
    page.coinsContent = WeakRef(&CardGrid(content, "CoinsContent"));
    auto& mixed = CardGrid(content, "MixPackagesContent");
    mixed.SetActive(false);
    page.mixpacagesContent = WeakRef(&mixed);
    auto& scroll = list.Add<ScrollRect>();
    scroll.content = WeakRef(&content.Rect());
    scroll.viewport = WeakRef(&viewport.Rect());
    page.scrollRect = WeakRef(&scroll);

    page.comingSoonView = WeakRef(&ComingSoon(ui));
    animation.list = WeakRef(&list.Rect());
    animation.startPoint = WeakRef(&Mark(ui, "ListRest", {0, 0}));
    animation.targetPoint = WeakRef(&Mark(ui, "ListAway", {kSlide, 0}));
    animation.gemBanner = page.gemBanner;
    animation.coinBanner = page.coinBanner;
    animation.contact = page.comingSoonView;

    page.loadingAnimation = WeakRef(&LoadingAnimation::Build(root));
}
