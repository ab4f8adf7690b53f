#pragma once
// A straight line through its points (the game draws two), `width` world units wide. With a
// textured material the texture is stretched along each segment; otherwise a solid line.
#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Vector3.h"
#include "engine/world/Material.h"
#include "engine/world/Renderer2D.h"

class LineRenderer : public Renderer2D {
public:
    LineRenderer() : positions(2) {}

    float startWidth = 0.1f;
    float endWidth = 0.1f;  // drawn with the mean of the two widths
    Color startColor = Color::White();
    Color endColor = Color::White();  // drawn with the mean of the two colours
    bool useWorldSpace = true;        // false: points are in the object's local space
    std::shared_ptr<Material> sharedMaterial;

    int PositionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);  // negative counts as 0
    // An index outside the points is ignored (logged).
    void SetPosition(int index, const Vector3& position);
    [[nodiscard]] Vector3 GetPosition(int index) const;  // zero outside the points

    void Draw(const ScreenMapping& mapping, DrawList& list) const override;

private:
    std::vector<Vector3> positions;
};
