/*
 * Opens a small panel about one sender at the tapped bubble and puts it away again. Build makes
 * the panel with its body at scale zero and the close area switched off, and each Setup call
 * reuses it: the two buttons are bound afresh to the given user, the body grows in and the close
 * area comes on. CloseToolTip undoes this, and both a tap on the close area and the scroll
 * listener added in OnCreated lead to it.
 */
#include "groups/GroupChatMessageTooltip.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"
#include "social/ColourMarkup.h"
#include "social/Popup_InspectProfile.h"
#include "social/Popup_Report.h"

void GroupChatMessageTooltip::OnCreated() {
    // Any scrolling of the chat closes the tooltip.
    if (auto* list = scrollRect.Get()) {
        // The returned id is kept so that OnDestroyed can take this listener off a list that
        // outlives the tooltip.
        scrollListener = list->onValueChanged.AddListener([self = WeakRef(this)](Vector2) {
            if (self) self->CloseToolTip();
        });
    }
}

void GroupChatMessageTooltip::OnDestroyed() {
    if (auto* list = scrollRect.Get(); list && scrollListener) list->onValueChanged.RemoveListener(scrollListener);
    scrollListener = 0;
}

void GroupChatMessageTooltip::Setup(const std::string& userId, const std::string& name, GameObject* anchor) {
    auto* body = tooltipBody.Get();
    if (!body) return;
    // Without an anchor the body opens where it last stood.
    if (anchor) body->SetPosition(anchor->Position());
    // A shrink from the last close may still be running on the body; left alive it would pull
    // against the new growth.
    if (auto* tweens = TweenSystem::Current()) tweens->KillTarget(*body);
    body->SetLocalScale({0, 0, 0});
    body->SetActive(true);
    Tween::Scale(*body, 1.f, kOpenSeconds);
    if (auto* text = playerNameText.Get()) text->text = GameExtensions::ToFixFarsi(NeutraliseColourTags(name), false, true);
    if (auto* profile = profileButton.Get()) {
        // The panel is reused, so without this a tap would also open the profiles of senders
        // chosen before.
        profile->onClick.RemoveAllListeners();
        profile->onClick.AddListener([userId] {
            PlayDialogSound("BUTTON");
            if (auto* coordinator = ClientCoordinator::Instance()) {
                if (auto* dialog = coordinator->OpenPopup<Popup_InspectProfile>(true)) dialog->Setup(userId);
            }
        });
    }
    if (auto* report = reportButton.Get()) {
        report->onClick.RemoveAllListeners();
        report->onClick.AddListener([userId] {
            PlayDialogSound("BUTTON");
            if (auto* coordinator = ClientCoordinator::Instance()) {
                if (auto* dialog = coordinator->OpenPopup<Popup_Report>(true)) dialog->Setup(userId);
            }
        });
    }
    if (auto* close = closeButton.Get()) close->GetGameObject().SetActive(true);
}

void GroupChatMessageTooltip::CloseToolTip() {
    if (auto* body = tooltipBody.Get()) {
        // Stops an opening that is still under way. The body stays active at scale zero, and a
        // call while it is closed changes nothing to be seen.
        if (auto* tweens = TweenSystem::Current()) tweens->KillTarget(*body);
        Tween::Scale(*body, 0.f, kCloseSeconds);
    }
    if (auto* close = closeButton.Get()) close->GetGameObject().SetActive(false);
}

GroupChatMessageTooltip& GroupChatMessageTooltip::Build(GameObject& parent, ScrollRect& list) {
    Ui ui = Ui(parent).Child("GroupChatMessageTooltip").Stretch();
    // The close area over the whole chat behind the body, a light veil that a tap anywhere lifts.
    Ui area = ui.Child("CloseButton").Stretch();
    auto& shade = area.Sliced("UI/White");
    shade.color = Ui::Theme().Colour("backdrop");
    shade.color.a = 0.3f;
    shade.raycastTarget = true;
    auto& close = area.Add<Button>();
    area.Object().SetActive(false);

    // The pivot at the bottom middle puts the body above the anchor's point and lets it grow
    // upwards from there.
    Ui body = ui.Child("TooltipBody").Anchor(Ui::kCenter).Pivot({0.5f, 0}).Size(560, 300);
    body.Sliced("Group/Tooltip");
    auto& name = body.Child("PlayerNameText").StretchWidth(70, 1).Offset(0, -22).Label("", "Heading", TextAnchor::MiddleCenter);
    name.wrap = false;
    Ui buttons = body.Child("Buttons").Anchor(Ui::kBottom).Pivot({0.5f, 0}).Size(520, 130).Offset(0, 40);
    buttons.Row(16, {}, TextAnchor::MiddleCenter);
    auto& profile = GameButton::Build(buttons, "ProfileButton", ButtonKind::Secondary, "پروفایل", {250, 120});
    auto& report = GameButton::Build(buttons, "ReportButton", ButtonKind::Danger, "گزارش", {250, 120});
    body.Object().SetLocalScale({0, 0, 0});

    // Built inside its chat's template: it is created once the template is whole.
    auto* made = &ui.Object().AddComponent<GroupChatMessageTooltip>();
    made->closeButton = WeakRef(&close);
    made->playerNameText = WeakRef(&name);
    made->profileButton = profile.button;
    made->reportButton = report.button;
    made->tooltipBody = WeakRef(&body.Object());
    // OnCreated reads this to add the scroll listener, so it has to be set before that runs.
    made->scrollRect = WeakRef(&list);
    close.onClick.AddListener([self = WeakRef(made)] { if (self) self->CloseToolTip(); });
    return *made;
}
