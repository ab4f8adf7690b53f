/*
 * Keeps a renderer in the shared set only while enabled.
 */
#include "engine/world/Renderer2D.h"

#include "engine/world/EnabledSet.h"

void Renderer2D::OnEnabled() { EnabledSet<Renderer2D>::Add(this); }
void Renderer2D::OnDisabled() { EnabledSet<Renderer2D>::Remove(this); }
