/*
 * Works out the area an image covers and adds one command to the draw list: a sprite when there is
 * a texture, else a solid rectangle. Invisible or empty images return early; otherwise the area is
 * shrunk to the sprite's aspect if asked, then placed on the screen. The sprite's texture
 * rectangle also gives the native and preferred sizes.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

void Image::SetNativeSize() {
    if (sprite) Rect().SetSize(sprite->TextureRect().Size());
}

float Image::PreferredSize(int axis) const {
    if (!sprite) return 0;
    return axis == 0 ? sprite->TextureRect().width : sprite->TextureRect().height;
}

void Image::Draw(const UiDrawContext& context) const {
    Color shown = Faded(context.alpha);
    if (shown.a <= 0) return;
    if (type == ImageType::Filled && fillAmount <= 0) return;
    ::Rect area = Rect().GetRect();
    if (preserveAspect && sprite && sprite->TextureRect().height > 0 && area.height > 0) {
        float aspect = sprite->TextureRect().width / sprite->TextureRect().height;
        Vector2 centre = area.Center();
        // Shrinks the side that is too long and keeps the centre. A square sprite in a 200 x 100
        // area has 2 > 1, so the width becomes 100 and x moves right by 50.
        if (area.width / area.height > aspect) {
            area.width = area.height * aspect;
        } else {
            area.height = area.width / aspect;
        }
        area.x = centre.x - area.width / 2;
        area.y = centre.y - area.height / 2;
    }
    ScreenPlacement placement = PlaceOnScreen(GetGameObject(), area, Rect().Pivot(), context.mapping);
    DrawFill fill;
    // Other image types keep the default fill, whatever their fillAmount says.
    if (type == ImageType::Filled) fill = {fillMethod, std::clamp(fillAmount, 0.0f, 1.0f), fillOrigin, fillClockwise};
    if (sprite && sprite->Texture()) {
        DrawSprite command;
        UseSprite(command, *sprite);
        command.dest = placement.dest;
        command.pivot = placement.pivot;
        command.rotationDegrees = placement.rotationDegrees;
        command.flipX = placement.flipX;
        command.flipY = placement.flipY;
        command.color = shown;
        command.fill = fill;
        // A sliced image whose sprite has no border is drawn as a simple one.
        if (type == ImageType::Sliced && !sprite->Border().Empty()) {
            const auto& b = sprite->Border();
            command.slice = {b.left, b.top, b.right, b.bottom};
            // Brings the borders to screen size: a world scale of 0.01 at 100 pixels per unit
            // gives 1.
            command.sliceScale = std::abs(GetGameObject().LossyScale().x) * context.mapping.PixelsPerUnit();
        }
        context.list->Add(std::move(command));
        return;
    }
    // Solid rectangles are not turned: drawn over the box of the turned rectangle.
    DrawRect box = placement.rotationDegrees == 0 ? placement.dest : BoundsOf(placement);
    context.list->Add(DrawSolidRect{box, shown, cornerRadius * std::abs(GetGameObject().LossyScale().y) * context.mapping.PixelsPerUnit(), fill});
}
