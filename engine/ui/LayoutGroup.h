#pragma once
// Layout: groups place and size their children, content-size fitters size their own object, and
// LayoutRebuilder runs them over a subtree (width first, then height, since a wrapped label's
// height follows its width). The frame lays out every canvas before drawing.
#include <vector>

#include "engine/Component.h"
#include "engine/Vector2.h"
#include "engine/ui/Text.h"

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

// What layout reads of any object: LayoutElement overrides, else a group's computed sizes, else
// its graphics' natural sizes.
class LayoutUtility {
public:
    [[nodiscard]] static float MinSize(const RectTransform& rect, int axis);
    [[nodiscard]] static float PreferredSize(const RectTransform& rect, int axis);
    [[nodiscard]] static float FlexibleSize(const RectTransform& rect, int axis);
};

class LayoutController : public Component {
public:
    // Bottom-up: what this controller's object would like to be along `axis`.
    virtual void CalculateLayout(int /*axis*/) {}
    // Top-down: sizes and places along `axis`.
    virtual void SetLayout(int axis) = 0;
    // A controller that sizes its own object runs before the others on that object.
    [[nodiscard]] virtual bool SizesItsObject() const { return false; }
};

class LayoutGroup : public LayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    float ComputedMin(int axis) const { return computedMin[axis]; }
    float ComputedPreferred(int axis) const { return computedPreferred[axis]; }

protected:
    // The active children that take part in the layout, in sibling order.
    std::vector<RectTransform*> Children() const;
    // Sizes a child along an axis and puts its near edge `position` from the group's left (x) or
    // top (y) edge.
    void PlaceChild(RectTransform& child, int axis, float position, float size) const;
    // How far into the free space the alignment puts the content: 0, 0.5 or 1.
    float AlignmentShare(int axis) const;

    float computedMin[2] = {0, 0};
    float computedPreferred[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    void CalculateLayout(int axis) override;
    void SetLayout(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical(vertical) {}

private:
    bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
    float ChildSize(const RectTransform& child, int axis) const;

    bool vertical;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Corner startCorner = Corner::UpperLeft;
    StartAxis startAxis = StartAxis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayout(int axis) override;
    void SetLayout(int axis) override;

private:
    // Columns and rows for `count` cells in the current width.
    void Grid(int count, int& columns, int& rows) const;
};

class ContentSizeFitter final : public LayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout(int axis) override;
    [[nodiscard]] bool SizesItsObject() const override { return true; }
};

class LayoutRebuilder {
public:
    // Lays out `root`'s subtree now.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};
