#pragma once
// A material shared by the renderers that reference it: named float properties, a colour and
// an optional texture. A value written to a material shows on every renderer that shares it.
//
// The draw list has no shaders; `alphaProperty` names the float that stands in for a fade or
// dissolve effect: when set, its value (clamped to 0..1) multiplies the alpha of what is drawn.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Color.h"
#include "engine/world/Sprite.h"

class Material {
public:
    explicit Material(std::string name = "Material") : name(std::move(name)) {}

    std::string name;
    Color color = Color::White();
    std::shared_ptr<const Sprite> mainTexture;  // replaces the picture of what draws with it
    std::string alphaProperty;

    void SetFloat(std::string_view property, float value);
    // 0 for a property never set, as an unset shader property reads.
    [[nodiscard]] float GetFloat(std::string_view property) const;
    [[nodiscard]] bool HasProperty(std::string_view property) const;
    // The colour to multiply by: `color` with the stand-in fade applied.
    [[nodiscard]] Color Tint() const;

private:
    std::map<std::string, float, std::less<>> floats;
};
