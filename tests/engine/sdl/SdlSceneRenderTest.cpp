// A start screen built from the engine's components (a camera with a world sprite, a canvas
// with a panel image, two labels and a button), drawn by the SDL backend and written to PNG.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "SdlTestSupport.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"

using namespace sdltest;

namespace {

const Color Background = Color::FromRGBA8(20, 30, 60);
const Color Panel = Color::FromRGBA8(120, 120, 120);
const Color ButtonBlue = Color::FromRGBA8(40, 120, 230);
const Color SpriteRed = Color::FromRGBA8(220, 40, 40);

GameObject& MakeRect(GameObject& parent, const char* name, Vector2 at, Vector2 size) {
    auto& object = parent.CreateChild(name);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return object;
}

Text& MakeLabel(GameObject& parent, const char* name, const char* text, Vector2 at, Vector2 size) {
    auto& label = MakeRect(parent, name, at, size).AddComponent<Text>();
    label.text = text;
    label.fontSize = 64;
    label.alignment = TextAnchor::MiddleRight;
    return label;
}

// The draw-list rect of a rectangle placed `at` from the screen centre (y up) with `size`.
SDL_Rect ScreenArea(Vector2 at, Vector2 size) {
    return {static_cast<int>(540 + at.x - size.x / 2), static_cast<int>(960 - at.y - size.y / 2),
            static_cast<int>(size.x), static_cast<int>(size.y)};
}

TEST(SdlSceneRenderTest, ComponentsDrawWhereTheCameraAndTheirRectsPutThem) {
    TempFolder folder;
    const std::string spritePath = folder.File("box.png");
    WritePng(spritePath, 100, 100, [](int, int) { return SpriteRed; });
    const char* keep = std::getenv("PEMTAR_RENDER_DIR");  // to look at the frame by hand
    const std::string png = keep ? std::string(keep) + "/scene.png" : folder.File("scene.png");
    Headless headless(1080, 1920, png);
    Scene scene(headless.loop);

    auto& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetLocalPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = 9.6f;  // 100 screen pixels per world unit
    camera.backgroundColor = Background;
    const Vector3 spriteWorld{2, -4, 0};
    auto& box = scene.CreateObject("Box");
    box.SetLocalPosition(spriteWorld);
    auto texture = std::make_shared<Texture2D>(Texture2D{spritePath, 100, 100});
    box.AddComponent<SpriteRenderer>().sprite = Sprite::Create(texture, Rect(0, 0, 100, 100));

    auto& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    auto& panel = MakeRect(canvasObject, "Panel", {0, 500}, {960, 500}).AddComponent<Image>();
    panel.color = Panel;
    const Vector2 labelSize{880, 120};
    MakeLabel(panel.GetGameObject(), "Offline", "بازی آفلاین ۱۲۳ با ربات", {0, 80}, labelSize);
    MakeLabel(panel.GetGameObject(), "Level", "سطح 12 - Level", {0, -80}, labelSize);
    auto& buttonObject = MakeRect(canvasObject, "Start", {0, -100}, {400, 140});
    auto& buttonImage = buttonObject.AddComponent<Image>();
    buttonImage.color = ButtonBlue;
    buttonObject.AddComponent<Button>();
    auto& buttonLabel = MakeLabel(buttonObject, "Label", "شروع", {0, 0}, {400, 140});
    buttonLabel.alignment = TextAnchor::MiddleCenter;

    headless.backend->SetDrawListSource([&](DrawList& list) { SceneRenderer::Build(&scene, list); });
    headless.loop.Run(3);
    ASSERT_TRUE(headless.backend->Finish());
    Surface frame(IMG_Load(png.c_str()));
    ASSERT_TRUE(frame);

    // The sprite is centred where the camera maps its position (screen y up, the image y down).
    const Vector3 screen = camera.WorldToScreenPoint(spriteWorld);
    const int x = static_cast<int>(screen.x), y = static_cast<int>(1920 - screen.y);
    EXPECT_EQ(x, 740);
    EXPECT_EQ(y, 1360);
    EXPECT_TRUE(Near(PixelAt(frame.get(), x, y), SpriteRed));
    EXPECT_TRUE(Near(PixelAt(frame.get(), x - 48, y - 48), SpriteRed));
    EXPECT_TRUE(Near(PixelAt(frame.get(), x - 53, y), Background));
    EXPECT_TRUE(Near(PixelAt(frame.get(), x + 53, y), Background));

    // Labels right-aligned in their rects on the panel; the button's label centred on it.
    for (Vector2 at : {Vector2{0, 580}, Vector2{0, 420}}) {
        const SDL_Rect area = ScreenArea(at, labelSize);
        const auto ink = InkBounds(frame.get(), area, Panel);
        ASSERT_TRUE(ink);
        EXPECT_GE(ink->right, area.x + area.w - 12);
        EXPECT_GT(ink->left, area.x + 150);
    }
    const auto buttonInk = InkBounds(frame.get(), ScreenArea({0, -100}, {400, 140}), ButtonBlue);
    ASSERT_TRUE(buttonInk);
    EXPECT_NEAR((buttonInk->left + buttonInk->right) / 2.0, 540, 6);
}

}  // namespace
