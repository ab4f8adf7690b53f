/*
 * Copies the alert's text into the row's label, if set.
 */
#include "social/AlertNotificationItemPresenter.h"

#include "engine/ui/Text.h"

void AlertNotificationItemPresenter::Setup(const AlertNotificationItemData& data) {
    if (auto* label = text.Get()) label->text = data.text;
}
