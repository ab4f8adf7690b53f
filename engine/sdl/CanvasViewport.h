#pragma once
// Where the reference canvas lands in an output of another size: scaled to fit, centred, the
// rest left as bars. Used for drawing (output pixels) and for input (window coordinates).
#include <algorithm>

#include "engine/render/DrawList.h"

struct CanvasViewport {
    float scale = 1;
    float offsetX = 0;
    float offsetY = 0;

    static CanvasViewport Fit(float outputWidth, float outputHeight, float canvasWidth, float canvasHeight) {
        CanvasViewport viewport;
        if (canvasWidth <= 0 || canvasHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) return viewport;
        viewport.scale = std::min(outputWidth / canvasWidth, outputHeight / canvasHeight);
        viewport.offsetX = (outputWidth - canvasWidth * viewport.scale) / 2;
        viewport.offsetY = (outputHeight - canvasHeight * viewport.scale) / 2;
        return viewport;
    }

    DrawPoint ToOutput(DrawPoint p) const { return {offsetX + p.x * scale, offsetY + p.y * scale}; }
    DrawRect ToOutput(const DrawRect& r) const {
        return {offsetX + r.x * scale, offsetY + r.y * scale, r.width * scale, r.height * scale};
    }
    // Output (or window) coordinates back to the canvas, top-left origin.
    DrawPoint ToCanvas(float x, float y) const { return {(x - offsetX) / scale, (y - offsetY) / scale}; }
};
