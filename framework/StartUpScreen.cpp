/*
 * Draws the start-up screen entirely from code: a stretched background, a small board picture, the
 * title and a status line. Place makes a centred rectangle, and Fill and Label put an image or a
 * text on it. No sprite is set, so the picture rests on colours and corner radii alone.
 */
#include "framework/StartUpScreen.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

RectTransform& Place(GameObject& parent, const char* name, Vector2 size, Vector2 position) {
    auto& rect = parent.CreateChild(name).AddComponent<RectTransform>();
    // Both anchors sit in the parent's middle, so positions count from there and the size delta is
    // the full size.
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

Image& Fill(GameObject& parent, const char* name, Vector2 size, Vector2 position, Color color, float radius) {
    auto& image = Place(parent, name, size, position).GetGameObject().AddComponent<Image>();
    image.color = color;
    image.cornerRadius = radius;
    // The shapes are decoration and must not take taps.
    image.raycastTarget = false;
    return image;
}

Text& Label(GameObject& parent, const char* name, const char* text, float size, Vector2 position, Color color) {
    // The box is 1.8 times the font size high: 198 for the title's 110.
    auto& label = Place(parent, name, {1000, size * 1.8f}, position).GetGameObject().AddComponent<Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.alignment = TextAnchor::MiddleCenter;
    return label;
}

}  // namespace

void StartUpScreen::Build(GameObject& screen) {
    auto& background = screen.CreateChild("Background").AddComponent<RectTransform>();
    // Anchors in opposite corners with a zero size delta make the background follow the screen's
    // size.
    background.SetAnchors({0, 0}, {1, 1});
    background.SetSizeDelta({0, 0});
    auto& backgroundImage = background.GetGameObject().AddComponent<Image>();
    backgroundImage.color = Color::FromRGBA8(27, 36, 64);

    // A corner of a board: nine dots, the lines of one closed box and its colour.
    auto& board = Place(screen, "Board", {420, 420}, {0, 260}).GetGameObject();
    const Color dot = Color::FromRGBA8(236, 240, 250);
    const Color red = Color::FromRGBA8(232, 76, 84);
    const Color blue = Color::FromRGBA8(70, 146, 240);
    // The box spans -180 to -10 across and 10 to 180 up, and the four red lines are centred on
    // exactly those edges. Moving it means moving them too.
    Fill(board, "Box", {170, 170}, {-95, 95}, red.WithAlpha(0.35f), 12);
    Fill(board, "LineTop", {190, 18}, {-95, 180}, red, 9);
    Fill(board, "LineLeft", {18, 190}, {-180, 95}, red, 9);
    Fill(board, "LineRight", {18, 190}, {-10, 95}, red, 9);
    Fill(board, "LineBottom", {190, 18}, {-95, 10}, red, 9);
    Fill(board, "LineBlue", {18, 190}, {180, -95}, blue, 9);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Columns 0, 1, 2 fall at x = -180, 0, 180 and row 0 is the top one, at y = 180.
            // Radius 22 is half of 44, which makes the square a circle.
            Fill(board, "Dot", {44, 44}, {-180.0f + 180.0f * column, 180.0f - 180.0f * row}, dot, 22);
        }
    }

    Label(screen, "Title", "پِمتار", 110, {0, -60}, dot).bold = true;
    Label(screen, "Status", "در حال اتصال به سرور بازی…", 46, {0, -200}, dot.WithAlpha(0.8f));
}
