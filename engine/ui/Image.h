#pragma once
// A picture, or a solid (optionally rounded) rectangle when it has no sprite, filling its
// rectangle. Filled images show part of themselves: horizontally or vertically from an edge, or
// radially around the centre, by `fillAmount`.
#include <memory>

#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/world/Sprite.h"

enum class ImageType { Simple, Sliced, Filled };

class Image : public Graphic {
public:
    std::shared_ptr<const Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;  // 0..1
    int fillOrigin = 0;    // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    bool preserveAspect = false;
    float cornerRadius = 0;  // solid rectangles only, canvas pixels

    void SetNativeSize();
    void Draw(const UiDrawContext& context) const override;
    [[nodiscard]] float PreferredSize(int axis) const override;
};
