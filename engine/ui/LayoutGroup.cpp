/*
 * Measures a UI subtree from the leaves up, then sizes and places it from the root down, one axis
 * at a time. LayoutRebuilder gathers the enabled controllers and drives both passes. In the first,
 * groups store their totals in computedMin and computedPreferred, which LayoutUtility reads back
 * when the group above measures its children or a fitter sizes its object. In the second, groups
 * turn those sizes into positions through PlaceChild. SetLayout therefore relies on
 * CalculateLayout having run for the same axis on the groups below.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace {
float Along(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

const LayoutElement* ElementOf(const RectTransform& rect) {
    auto* element = rect.GetGameObject().GetComponent<LayoutElement>();
    return element && element->IsEnabled() ? element : nullptr;
}
const LayoutGroup* GroupOf(const RectTransform& rect) {
    auto* group = rect.GetGameObject().GetComponent<LayoutGroup>();
    return group && group->IsActiveAndEnabled() ? group : nullptr;
}
}  // namespace

// An override of 0 counts; only a negative one falls through to the group. An object with neither
// has a minimum of 0, whatever its graphics would like.
float LayoutUtility::MinSize(const RectTransform& rect, int axis) {
    if (auto* e = ElementOf(rect)) {
        float v = axis == 0 ? e->minWidth : e->minHeight;
        if (v >= 0) return v;
    }
    if (auto* g = GroupOf(rect)) return g->ComputedMin(axis);
    return 0;
}

// The result is never below the minimum: minWidth 50 with preferredWidth 30 gives 50. An override
// hides the group, and a group hides the object's own graphics; with neither, the largest enabled
// graphic decides.
float LayoutUtility::PreferredSize(const RectTransform& rect, int axis) {
    float preferred = MinSize(rect, axis);
    if (auto* e = ElementOf(rect)) {
        float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
        if (v >= 0) return std::max(v, preferred);
    }
    if (auto* g = GroupOf(rect)) return std::max(g->ComputedPreferred(axis), preferred);
    rect.GetGameObject().ForEachComponent<Graphic>([&](const Graphic& graphic) {
        if (graphic.IsEnabled()) preferred = std::max(preferred, graphic.PreferredSize(axis));
    });
    return preferred;
}

float LayoutUtility::FlexibleSize(const RectTransform& rect, int axis) {
    // Clamping turns the negative "not overridden" value into 0, which claims no share of the
    // spare room.
    if (auto* e = ElementOf(rect)) return std::max(axis == 0 ? e->flexibleWidth : e->flexibleHeight, 0.0f);
    return 0;
}

// Measuring and placing both take their children from here, so a child left out of the totals is
// also left where it is.
std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    const auto& object = GetGameObject();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject* child = object.GetChild(i);
        if (!child->ActiveSelf()) continue;
        auto* rect = child->GetComponent<RectTransform>();
        if (!rect) continue;
        if (auto* e = ElementOf(*rect); e && e->ignoreLayout) continue;
        out.push_back(rect);
    }
    return out;
}

// The anchors must be set first, since the size and the anchored position are worked out against
// them. With both anchors on one edge their span is zero. Position 10, size 40 and pivot 0.5 give
// x = 30, or y = -30, because y points up while positions count down from the top.
void LayoutGroup::PlaceChild(RectTransform& child, int axis, float position, float size) const {
    // Anchored to the group's left edge (x) or top edge (y), like every laid-out child.
    Vector2 min = child.AnchorMin(), max = child.AnchorMax();
    if (axis == 0) {
        min.x = max.x = 0;
    } else {
        min.y = max.y = 1;
    }
    child.SetAnchors(min, max);
    child.SetSizeWithCurrentAnchors(axis, size);
    Vector2 anchored = child.AnchoredPosition();
    if (axis == 0) {
        anchored.x = position + size * child.Pivot().x;
    } else {
        anchored.y = -(position + size * (1 - child.Pivot().y));
    }
    child.SetAnchoredPosition(anchored);
}

// Relies on TextAnchor running row by row in threes from the upper left. Index 5 gives 5 % 3 = 2,
// a share of 1 on x, and 5 / 3 = 1, a share of 0.5 on y.
float LayoutGroup::AlignmentShare(int axis) const {
    int index = static_cast<int>(childAlignment);
    int step = axis == 0 ? index % 3 : index / 3;  // columns left..right, rows upper..lower
    return static_cast<float>(step) / 2;
}

// --- horizontal and vertical

float HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& child, int axis) const {
    return Controls(axis) ? LayoutUtility::PreferredSize(child, axis) : Along(child.Size(), axis);
}

// Along the group's direction sizes add up; across it the largest child decides. Children of 30
// and 50 with spacing 10 and padding 5 on each side measure 100 along and 60 across.
void HorizontalOrVerticalLayoutGroup::CalculateLayout(int axis) {
    auto children = Children();
    bool along = (axis == 1) == vertical;
    float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
    float minTotal = 0, preferredTotal = 0;
    for (auto* child : children) {
        float childMin = Controls(axis) ? LayoutUtility::MinSize(*child, axis) : Along(child->Size(), axis);
        float childPreferred = ChildSize(*child, axis);
        if (along) {
            minTotal += childMin;
            preferredTotal += childPreferred;
        } else {
            minTotal = std::max(minTotal, childMin);
            preferredTotal = std::max(preferredTotal, childPreferred);
        }
    }
    // The empty check matters: size() is unsigned, so size() - 1 would wrap to a huge count.
    if (along && !children.empty()) {
        float gaps = spacing * static_cast<float>(children.size() - 1);
        minTotal += gaps;
        preferredTotal += gaps;
    }
    computedMin[axis] = minTotal + pad;
    computedPreferred[axis] = preferredTotal + pad;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    auto children = Children();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    ::Rect own = GetGameObject().GetComponent<RectTransform>()->GetRect();
    float available = (axis == 0 ? own.width - padding.Horizontal() : own.height - padding.Vertical());
    float start = axis == 0 ? padding.left : padding.top;
    bool along = (axis == 1) == vertical;
    // Across the direction each child is placed on its own. A controlled child fills the space or
    // is capped to it; an uncontrolled one keeps its size and may stick out. In 100 of space, a
    // centred child of 40 starts 30 in.
    if (!along) {
        for (auto* child : children) {
            float size = Controls(axis) && Expands(axis) ? available : ChildSize(*child, axis);
            if (Controls(axis) && !Expands(axis)) size = std::min(size, available);
            PlaceChild(*child, axis, start + (available - size) * AlignmentShare(axis), size);
        }
        return;
    }
    std::vector<float> sizes;
    float total = 0, flexible = 0;
    for (auto* child : children) {
        sizes.push_back(ChildSize(*child, axis));
        total += sizes.back();
        float childFlexible = LayoutUtility::FlexibleSize(*child, axis);
        // Forced expansion gives every child a weight of at least 1. The growth loop below has to
        // apply the same rule, or the shares would not add up to the spare room.
        flexible += Controls(axis) && Expands(axis) ? std::max(childFlexible, 1.0f) : childFlexible;
    }
    if (!children.empty()) total += spacing * static_cast<float>(children.size() - 1);
    float spare = available - total;
    float position = start;
    // Spare room is split by weight. With 300 available, children of 100 and 50 and spacing 10,
    // 140 is spare; weights 1 and 3 add 35 and 105, making 135 and 155. If there is no spare room,
    // the children keep their sizes and start at the near edge.
    if (spare > 0 && flexible > 0 && Controls(axis)) {
        for (size_t i = 0; i < children.size(); ++i) {
            float childFlexible = LayoutUtility::FlexibleSize(*children[i], axis);
            if (Expands(axis)) childFlexible = std::max(childFlexible, 1.0f);
            sizes[i] += spare * childFlexible / flexible;
        }
    } else if (spare > 0) {
        // Nothing can grow here, so the whole run of children shifts by the alignment instead.
        position += spare * AlignmentShare(axis);
    }
    for (size_t i = 0; i < children.size(); ++i) {
        PlaceChild(*children[i], axis, position, sizes[i]);
        position += sizes[i] + spacing;
    }
}

// --- grid

void GridLayoutGroup::Grid(int count, int& columns, int& rows) const {
    int fixed = std::max(constraintCount, 1);
    // The divisions round up, so a part-filled line counts: 7 cells in 3 columns take 3 rows.
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixed;
        rows = (count + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = fixed;
        columns = (count + rows - 1) / rows;
    } else {
        float width = GetGameObject().GetComponent<RectTransform>()->GetRect().width - padding.Horizontal();
        // n cells have only n - 1 gaps, so one extra spacing is added before dividing: width 320,
        // cells of 100 and spacing 10 give 330 / 110 = 3. The small 0.001 keeps rounding from
        // losing a column that fits exactly.
        columns = std::max(1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        rows = (count + columns - 1) / columns;
    }
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
}

void GridLayoutGroup::CalculateLayout(int axis) {
    int count = static_cast<int>(Children().size());
    int columns = 1, rows = 1;
    if (axis == 0 && constraint == Constraint::Flexible) {
        // The width is still being measured here, so the current one can't choose the columns. A
        // roughly square grid is assumed instead: 10 cells ask for 4 columns. The height pass uses
        // Grid, as the width is set by then.
        columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
    } else {
        Grid(count, columns, rows);
    }
    int cells = axis == 0 ? columns : rows;
    float size = cells * Along(cellSize, axis) + (cells - 1) * Along(spacing, axis);
    // A grid can't shrink its cells, so minimum and preferred are equal. An empty grid still
    // measures one cell plus padding.
    computedMin[axis] = computedPreferred[axis] = size + (axis == 0 ? padding.Horizontal() : padding.Vertical());
}

void GridLayoutGroup::SetLayout(int axis) {
    auto children = Children();
    int count = static_cast<int>(children.size());
    int columns = 1, rows = 1;
    Grid(count, columns, rows);
    bool byRows = startAxis == StartAxis::Horizontal;
    // Only occupied columns and rows count, so the alignment moves the visible block and not empty
    // cells: 2 children in a grid of 5 columns align as 2 columns.
    int usedColumns = byRows ? std::min(columns, count) : (count + rows - 1) / rows;
    int usedRows = byRows ? (count + columns - 1) / columns : std::min(rows, count);
    ::Rect own = GetGameObject().GetComponent<RectTransform>()->GetRect();
    float blockWidth = usedColumns * cellSize.x + (usedColumns - 1) * spacing.x;
    float blockHeight = usedRows * cellSize.y + (usedRows - 1) * spacing.y;
    float startX = padding.left + (own.width - padding.Horizontal() - blockWidth) * AlignmentShare(0);
    float startY = padding.top + (own.height - padding.Vertical() - blockHeight) * AlignmentShare(1);
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        int column = byRows ? i % columns : i / rows;
        int row = byRows ? i / columns : i % rows;
        // Mirroring within the used block makes filling start at the opposite side: with 3 used
        // columns, column 0 becomes 2.
        if (fromRight) column = usedColumns - 1 - column;
        if (fromBottom) row = usedRows - 1 - row;
        float position = axis == 0 ? startX + column * (cellSize.x + spacing.x) : startY + row * (cellSize.y + spacing.y);
        PlaceChild(*children[static_cast<size_t>(i)], axis, position, Along(cellSize, axis));
    }
}

// --- fitter

void ContentSizeFitter::SetLayout(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    if (!rect) return;
    // On an object that also has a group, this reads the totals the group stored in the measuring
    // pass.
    float size = mode == FitMode::MinSize ? LayoutUtility::MinSize(*rect, axis) : LayoutUtility::PreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis, size);
}

// --- rebuild

namespace {
// The enabled controllers of a subtree, depth first, each object's in the order they were added.
struct Controlled {
    std::vector<LayoutController*> controllers;
    std::vector<std::pair<size_t, size_t>> objects;  // each object's first controller and count
};

// Parents are recorded before their descendants, so walking `objects` backwards reaches children
// first. An inactive object drops its whole subtree.
void CollectControlled(GameObject& object, Controlled& out) {
    if (!object.ActiveInHierarchy()) return;
    size_t first = out.controllers.size();
    object.ForEachComponent<LayoutController>([&](LayoutController& c) {
        if (c.IsEnabled()) out.controllers.push_back(&c);
    });
    if (out.controllers.size() > first) out.objects.emplace_back(first, out.controllers.size() - first);
    for (size_t i = 0; i < object.ChildCount(); ++i) CollectControlled(*object.GetChild(i), out);
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    Controlled controlled;
    CollectControlled(root.GetGameObject(), controlled);
    if (controlled.objects.empty()) return;
    auto each = [&](std::pair<size_t, size_t> object, auto&& call) {
        for (size_t i = object.first; i < object.first + object.second; ++i) {
            // Checked again because the list is gathered once, and a controller may have been
            // disabled since.
            if (controlled.controllers[i]->IsEnabled()) call(*controlled.controllers[i]);
        }
    };
    // Width finishes both passes before height is measured, since wrapped text and flexible grids
    // derive their height from the width just set.
    for (int axis = 0; axis < 2; ++axis) {
        for (auto it = controlled.objects.rbegin(); it != controlled.objects.rend(); ++it) {
            each(*it, [axis](LayoutController& c) { c.CalculateLayout(axis); });
        }
        for (auto object : controlled.objects) {
            // A fitter sizes its object before a group on it places the children.
            each(object, [axis](LayoutController& c) {
                if (c.SizesItsObject()) c.SetLayout(axis);
            });
            each(object, [axis](LayoutController& c) {
                if (!c.SizesItsObject()) c.SetLayout(axis);
            });
        }
    }
}
