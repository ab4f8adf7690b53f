/*
 * Stores named floats and derives the drawn tint from them.
 */
#include "engine/world/Material.h"

#include <algorithm>

void Material::SetFloat(std::string_view property, float value) {
    auto it = floats.find(property);
    if (it == floats.end()) {
        floats.emplace(std::string(property), value);
    } else {
        it->second = value;
    }
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats.find(property);
    return it == floats.end() ? 0.0f : it->second;
}

bool Material::HasProperty(std::string_view property) const { return floats.find(property) != floats.end(); }

Color Material::Tint() const {
    Color tint = color;
    // The HasProperty check matters because an unset property reads 0, which would make everything
    // invisible. With colour alpha 0.8 and a value of 0.5 the result is 0.4.
    if (!alphaProperty.empty() && HasProperty(alphaProperty)) tint.a *= std::clamp(GetFloat(alphaProperty), 0.0f, 1.0f);
    return tint;
}
