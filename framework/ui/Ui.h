#pragma once
// A small fluent helper for building screens over engine/ui. A Ui is a handle on one object
// with a RectTransform; its calls set the rectangle (anchors, size, offsets), make the object
// a column, row or grid (layout groups), and put content on it (pictures by sprite key, fills
// and frames from the theme, labels by text style). Children come from Child(); below block
// level their places come from layout groups rather than from numbers.
//
//     Ui card = Ui::Root(root).Child("Card").Anchor(Ui::kCenter).Size(900, 700);
//     card.Frame("card");
//     Ui body = card.Child("Body").Stretch({40, 40, 150, 60}).Column("m");
//     body.Child("Message").Label("...", "Body").wrap = true;
#include <memory>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/UiTheme.h"

class LayoutElement;

class Ui {
public:
    // Anchor points of the parent's rectangle.
    static constexpr Vector2 kCenter{0.5f, 0.5f};
    static constexpr Vector2 kTop{0.5f, 1}, kBottom{0.5f, 0}, kLeft{0, 0.5f}, kRight{1, 0.5f};
    static constexpr Vector2 kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0};

    // A handle on `object`, given a RectTransform when it has none.
    explicit Ui(GameObject& object);
    // `object` stretched over its parent: the root of a screen or dialog.
    static Ui Root(GameObject& object);

    // A new child, centred in this rectangle at 100 x 100 until told otherwise.
    [[nodiscard]] Ui Child(std::string name) const;

    GameObject& Object() const { return *object; }
    RectTransform& Rect() const { return *rect; }
    template <typename T>
    T& Add() const {
        return object->AddComponent<T>();
    }
    [[nodiscard]] static const UiTheme& Theme() { return UiTheme::Current(); }

    // Each call below returns a copy of the handle, so a chain may end in a named Ui.

    // ---- the rectangle
    // Pinned at one point of the parent; the pivot sits on that point.
    Ui Anchor(Vector2 point);
    Ui Anchors(Vector2 min, Vector2 max);
    // Over the whole parent, `inset` in from each edge.
    Ui Stretch(RectOffset inset = {});
    // Across the parent's width, `height` tall, pinned at `vertical` (0 bottom, 1 top).
    Ui StretchWidth(float height, float vertical = 0.5f);
    Ui Size(float width, float height);
    Ui Offset(float x, float y);
    Ui Pivot(Vector2 pivot);
    Ui Scale(float scale);

    // ---- layout
    // Children stacked top to bottom (Column) or right to left (Row, the Persian reading order),
    // `spacing` apart (a number or a theme spacing name), at the sizes they were given.
    Ui Column(float spacing, RectOffset padding = {}, TextAnchor align = TextAnchor::UpperCenter);
    Ui Column(std::string_view spacing, RectOffset padding = {}, TextAnchor align = TextAnchor::UpperCenter);
    Ui Row(float spacing, RectOffset padding = {}, TextAnchor align = TextAnchor::MiddleRight);
    Ui Row(std::string_view spacing, RectOffset padding = {}, TextAnchor align = TextAnchor::MiddleRight);
    // Fixed cells, `columns` to a row, filled from the top right.
    Ui Grid(Vector2 cell, Vector2 spacing, int columns, TextAnchor align = TextAnchor::UpperCenter);
    // The size a parent group gives this object (negative: leave as it is).
    Ui Prefer(float width, float height);
    Ui Flexible(float width, float height);
    Ui IgnoreLayout();
    // Grows to what its content prefers (a column inside a scroll list).
    Ui FitContent(bool width, bool height);

    // ---- content
    // The sprite by key at its aspect; a missing key leaves the default white image that the
    // gallery reports.
    Image& Picture(const std::string& key, bool preserveAspect = true) const;
    // A nine-slice sprite by key, stretched over the rectangle.
    Image& Sliced(const std::string& key) const;
    // A nine-slice frame of the theme ("card", "primary", ...).
    Image& Frame(std::string_view name) const;
    // A solid fill of a palette colour with a theme radius ("" none).
    Image& Fill(std::string_view colour, std::string_view radius = "") const;
    // A label in a theme text style; the Persian default puts it at the right.
    Text& Label(std::string text, std::string_view style, TextAnchor align = TextAnchor::MiddleRight) const;

    // A space of its own named spacing ("m" -> 24).
    [[nodiscard]] static float Space(std::string_view name) { return Theme().Space(name); }

private:
    HorizontalOrVerticalLayoutGroup& Stack(HorizontalOrVerticalLayoutGroup& group, float spacing, RectOffset padding,
                                          TextAnchor align);
    LayoutElement& Element() const;

    GameObject* object;
    RectTransform* rect;
};
