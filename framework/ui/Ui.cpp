/*
 * Carries out the fluent calls by writing straight to one GameObject and its RectTransform, so a
 * returned handle is just a copy of two pointers and copies edit the same object. Rectangle calls
 * overwrite one another's anchors, pivot, size or position: in a chain the later one wins, and
 * Offset() belongs after Anchor() or Stretch(). Layout calls add group components or share one
 * LayoutElement. Content calls add a graphic and fill it from the asset catalogue or the current
 * theme.
 */
#include "framework/ui/Ui.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/LayoutElement.h"

Ui::Ui(GameObject& target) : object(&target) {
    // An existing RectTransform is reused, so wrapping an object again keeps its rectangle. Both
    // pointers are raw, so the handle must not outlive the object.
    rect = target.GetComponent<RectTransform>();
    if (!rect) rect = &target.AddComponent<RectTransform>();
}

Ui Ui::Root(GameObject& target) {
    Ui root(target);
    root.Stretch();
    return root;
}

Ui Ui::Child(std::string name) const { return Ui(object->CreateChild(std::move(name))); }

// The pivot equals the anchor point, so Anchor(kTopRight) lays the object's own top right corner
// on the parent's. An earlier offset is cleared; the size stays.
Ui Ui::Anchor(Vector2 point) {
    rect->SetAnchors(point, point);
    rect->SetPivot(point);
    rect->SetAnchoredPosition({0, 0});
    return *this;
}

Ui Ui::Anchors(Vector2 min, Vector2 max) {
    rect->SetAnchors(min, max);
    return *this;
}

Ui Ui::Stretch(RectOffset inset) {
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0.5f, 0.5f});
    // With the anchors at the parent's corners, the size delta is added to the parent's size, so
    // the insets go in negated. Left 40, right 20, top 150 and bottom 60 give a delta of (-60,
    // -210) and move the centre by (10, -45).
    rect->SetSizeDelta({-inset.Horizontal(), -inset.Vertical()});
    rect->SetAnchoredPosition({(inset.left - inset.right) / 2, (inset.bottom - inset.top) / 2});
    return *this;
}

Ui Ui::StretchWidth(float height, float vertical) {
    rect->SetAnchors({0, vertical}, {1, vertical});
    // The pivot follows `vertical`, so at 1 the strip hangs from the top edge and at 0 it stands
    // on the bottom one.
    rect->SetPivot({0.5f, vertical});
    rect->SetSizeDelta({0, height});
    rect->SetAnchoredPosition({0, 0});
    return *this;
}

Ui Ui::Size(float width, float height) {
    rect->SetSizeDelta({width, height});
    return *this;
}

Ui Ui::Offset(float x, float y) {
    rect->SetAnchoredPosition({x, y});
    return *this;
}

Ui Ui::Pivot(Vector2 pivot) {
    rect->SetPivot(pivot);
    return *this;
}

Ui Ui::Scale(float scale) {
    object->SetLocalScale({scale, scale, 1});
    return *this;
}

HorizontalOrVerticalLayoutGroup& Ui::Stack(HorizontalOrVerticalLayoutGroup& group, float spacing, RectOffset padding,
                                           TextAnchor align) {
    group.spacing = spacing;
    group.padding = padding;
    group.childAlignment = align;
    // Children keep the sizes they were given; the group places them.
    group.childControlWidth = false;
    group.childControlHeight = false;
    group.childForceExpandWidth = false;
    group.childForceExpandHeight = false;
    return group;
}

Ui Ui::Column(float spacing, RectOffset padding, TextAnchor align) {
    Stack(object->AddComponent<VerticalLayoutGroup>(), spacing, padding, align);
    return *this;
}

Ui Ui::Column(std::string_view spacing, RectOffset padding, TextAnchor align) {
    return Column(Space(spacing), padding, align);
}

Ui Ui::Row(float spacing, RectOffset padding, TextAnchor align) {
    // Reversing the group puts the first child at the right.
    Stack(object->AddComponent<HorizontalLayoutGroup>(), spacing, padding, align).reverseArrangement = true;
    return *this;
}

Ui Ui::Row(std::string_view spacing, RectOffset padding, TextAnchor align) { return Row(Space(spacing), padding, align); }

Ui Ui::Grid(Vector2 cell, Vector2 spacing, int columns, TextAnchor align) {
    auto& grid = object->AddComponent<GridLayoutGroup>();
    grid.cellSize = cell;
    grid.spacing = spacing;
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = columns;
    grid.startCorner = GridLayoutGroup::Corner::UpperRight;
    grid.childAlignment = align;
    return *this;
}

// Reusing the element lets Prefer(), Flexible() and IgnoreLayout() combine on one object.
LayoutElement& Ui::Element() const {
    auto* element = object->GetComponent<LayoutElement>();
    return element ? *element : object->AddComponent<LayoutElement>();
}

Ui Ui::Prefer(float width, float height) {
    auto& element = Element();
    element.preferredWidth = width;
    element.preferredHeight = height;
    // Groups made by Stack() do not control child sizes, so the rectangle is resized here as well.
    // Prefer(-1, 90) changes only its height.
    if (width >= 0) rect->SetSizeWithCurrentAnchors(0, width);
    if (height >= 0) rect->SetSizeWithCurrentAnchors(1, height);
    return *this;
}

Ui Ui::Flexible(float width, float height) {
    auto& element = Element();
    element.flexibleWidth = width;
    element.flexibleHeight = height;
    return *this;
}

Ui Ui::IgnoreLayout() {
    Element().ignoreLayout = true;
    return *this;
}

Ui Ui::FitContent(bool width, bool height) {
    auto& fitter = object->AddComponent<ContentSizeFitter>();
    if (width) fitter.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    if (height) fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    return *this;
}

Image& Ui::Picture(const std::string& key, bool preserveAspect) const {
    auto& image = object->AddComponent<Image>();
    if (auto* catalogue = AssetCatalogue::Current()) image.sprite = catalogue->LoadSprite(key);
    image.preserveAspect = preserveAspect;
    // Pictures take no pointer hits unless the caller turns them on, so decoration does not cover
    // the controls beneath it.
    image.raycastTarget = false;
    return image;
}

Image& Ui::Sliced(const std::string& key) const {
    auto& image = Picture(key, false);
    image.type = ImageType::Sliced;
    return image;
}

Image& Ui::Frame(std::string_view name) const { return Sliced(Theme().Frame(name)); }

Image& Ui::Fill(std::string_view colour, std::string_view radius) const {
    auto& image = object->AddComponent<Image>();
    image.color = Theme().Colour(colour);
    // An empty radius skips the lookup, which would otherwise log a missing entry.
    if (!radius.empty()) image.cornerRadius = Theme().Radius(radius);
    image.raycastTarget = false;
    return image;
}

Text& Ui::Label(std::string text, std::string_view style, TextAnchor align) const {
    auto& label = object->AddComponent<Text>();
    label.text = std::move(text);
    label.alignment = align;
    Theme().Apply(label, style);
    return label;
}
