/*
 * Keeps a dot's line count; a later lower value leaves the collider off.
 */
#include "board/DotPresenter.h"

void DotPresenter::SetLineConnected(int32_t value) {
    lineConnected = value;
    if (value == 4 && bordCollider2D) bordCollider2D->SetEnabled(false);
}
