#pragma once
// A dialog's scroll list brought to one of its children: the content's anchored position moves
// so that the child (moved by `offset`, in the list's space) comes to the list's origin, kept
// inside the content's ends as a drag keeps it, so no empty space shows past them. The move is
// a cubic ease-out over `seconds`, and a step is applied only while the dialog is not closing.
#include "engine/Tween.h"
#include "engine/Vector3.h"

class GameObject;
class Popup;
class RectTransform;
class ScrollRect;

[[nodiscard]] Tween ScrollToChild(Popup& popup, ScrollRect& view, RectTransform& content, const GameObject& child,
                                  const Vector3& offset, double seconds);
