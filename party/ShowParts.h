#pragma once
// Showing and hiding an editor-set object, or the object of an editor-set part, that may be gone.
#include "engine/GameObject.h"
#include "engine/WeakRef.h"

inline void Show(const WeakRef<GameObject>& object, bool show) {
    if (auto* o = object.Get()) o->SetActive(show);
}

template <typename T>
void ShowPart(const WeakRef<T>& part, bool show) {
    if (auto* p = part.Get()) p->GetGameObject().SetActive(show);
}
