/*
 * Draws a polyline as separate segments, each a stretched sprite when the material has a texture
 * and a plain line otherwise. Colour and width are averaged from the start and end values once, so
 * the whole line is uniform rather than graded.
 */
#include "engine/world/LineRenderer.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/Console.h"
#include "engine/GameObject.h"

// A negative count empties the line; without the clamp the cast would turn it into a huge size.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= PositionCount()) {
        Console::Warning("LineRenderer.SetPosition: index " + std::to_string(index) + " outside its " +
                         std::to_string(PositionCount()) + " points");
        return;
    }
    positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return Vector3::Zero();
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::Draw(const ScreenMapping& mapping, DrawList& list) const {
    Color tint = sharedMaterial ? sharedMaterial->Tint() : Color::White();
    Color mean = Color::Lerp(startColor, endColor, 0.5f);
    Color color{mean.r * tint.r, mean.g * tint.g, mean.b * tint.b, mean.a * tint.a};
    // World width to pixels: ends of 0.1 and 0.3 average 0.2, which is 20 pixels at 100 per unit.
    float width = (startWidth + endWidth) / 2 * mapping.PixelsPerUnit();
    if (color.a <= 0 || width <= 0) return;
    const Sprite* texture = sharedMaterial ? sharedMaterial->mainTexture.get() : nullptr;
    const auto& object = GetGameObject();
    // Starts at the second point because each segment joins a point to the one before it; fewer
    // than two points draw nothing.
    for (size_t i = 1; i < positions.size(); ++i) {
        Vector3 a = useWorldSpace ? positions[i - 1] : object.TransformPoint(positions[i - 1]);
        Vector3 b = useWorldSpace ? positions[i] : object.TransformPoint(positions[i]);
        Vector2 from = mapping.ToScreen(a), to = mapping.ToScreen(b);
        Vector2 d = to - from;
        float length = d.Magnitude();
        if (length <= 0) continue;  // a collapsed line shows nothing
        if (texture && texture->Texture()) {
            Vector2 mid = (from + to) / 2;
            DrawSprite command;
            UseSprite(command, *texture);
            DrawPoint centre = ToDrawPoint(mid);
            // The box is laid flat around the segment's midpoint, as long as the segment, and the
            // rotation below turns it into line.
            command.dest = {centre.x - length / 2, centre.y - width / 2, length, width};
            command.rotationDegrees = std::atan2(d.y, d.x) * 180 / std::numbers::pi_v<float>;
            command.color = color;
            list.Add(std::move(command));
        } else {
            list.Add(DrawLine{ToDrawPoint(from), ToDrawPoint(to), width, color});
        }
    }
}
