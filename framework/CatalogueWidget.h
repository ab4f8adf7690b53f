#pragma once
// A widget of a later folder built into a template of an earlier one: the catalogue's template
// under T::kTemplateKey instantiated under `parent`, and its component T. Null when no such
// template is registered, so a screen simply shows none of it.
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"

template <typename T>
T* InstantiateWidget(GameObject& parent) {
    auto* catalogue = AssetCatalogue::Current();
    if (!catalogue || !catalogue->HasTemplate(T::kTemplateKey)) return nullptr;
    auto* object = catalogue->Instantiate(T::kTemplateKey, &parent);
    return object ? object->template GetComponent<T>() : nullptr;
}
