/*
 * CheckAvailable chooses the announcement and starts two independent coroutines for it: Countdown
 * writes the remaining time, and FetchIcon downloads the picture and only then makes the button
 * visible. Each works on its own copy of the announcement, while the member holds the current
 * choice that StillAdvertised compares against. When the announcement becomes seen, Countdown
 * hands control back to CheckAvailable, which chooses again.
 */
#include "framework/announcements/DevAnnouncementHomeButton.h"

#include "engine/GameObject.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/announcements/DeveloperAnnouncementRules.h"
#include "framework/files/FileUtils.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/core/IGameServer.h"
#include "framework/announcements/Popup_DeveloperAnnouncement.h"
#include "engine/ui/Button.h"

void SpecialDevAnnouncementButton::OnEnabled() { CheckAvailable(); }

void SpecialDevAnnouncementButton::CheckAvailable() {
    auto server = IGameServer::Find();
    const auto collections = server ? server->DeveloperAnnouncements() : DeveloperAnnouncementCollections{};
    // Asks the server on each call rather than keeping one list; without a server nothing counts
    // as seen.
    auto seen = [&server] { return server ? server->SeenDeveloperAnnouncements() : std::vector<std::string>{}; };
    announcement = DeveloperAnnouncementRules::Advertised(collections.Special, seen, DeveloperAnnouncementRules::NowUnixSeconds());
    // Advertised falls back to the last special when all of them are seen, so a result alone does
    // not mean there is something new to show.
    if (!announcement || DeveloperAnnouncementRules::Contains(seen(), announcement->ID)) {
        ConfigureInactive();
        return;
    }
    if (IsActiveAndEnabled()) {
        FireAndForget(StartRoutine([this, advertised = *announcement] { return Countdown(WeakRef(this), advertised); }));
    }
    ConfigureActive();
}

void SpecialDevAnnouncementButton::ConfigureActive() {
    if (!announcement) return;
    FireAndForget(StartTask([this, advertised = *announcement] { return FetchIcon(WeakRef(this), advertised); }));
}

Task<void> SpecialDevAnnouncementButton::FetchIcon(WeakRef<SpecialDevAnnouncementButton> self, DeveloperAnnouncement advertised) {
    // Until the icon is there the button keeps the visibility it had.
    auto sprite = co_await FileUtils::GetSpriteFromData(advertised.ID, kIconWidth, kIconHeight, advertised.IconURL);
    // The component may have been destroyed during the download, so self is tested before any
    // member is touched. A failed download also ends here and leaves the button as it was.
    if (!self || !sprite) co_return;
    // An announcement that ended, was seen or gave way to another while its icon downloaded
    // stays hidden.
    if (!StillAdvertised(advertised)) co_return;
    if (auto* icon = iconImage.Get()) icon->sprite = sprite;
    auto* object = specialAnnouncementObj.Get();
    if (!object) co_return;
    object->SetActive(true);
    if (auto* button = object->GetComponent<Button>()) {
        // This runs again after each successful fetch; without the removal, one tap would open the
        // dialog once per fetch.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([] {
            auto* coordinator = ClientCoordinator::Instance();
            auto* dialog = coordinator ? coordinator->OpenPopup<Popup_DeveloperAnnouncement>(true) : nullptr;
            if (dialog) dialog->Setup({AnnouncementScope::Special}, std::nullopt);
        });
    }
}

// Compares ids, not whole announcements, and treats the end second itself as over: with an end at
// 1000, it is still advertised at 999 but not at 1000.
bool SpecialDevAnnouncementButton::StillAdvertised(const DeveloperAnnouncement& advertised) const {
    if (!announcement || announcement->ID != advertised.ID) return false;
    if (advertised.ExpirationDate <= DeveloperAnnouncementRules::NowUnixSeconds()) return false;
    auto server = IGameServer::Find();
    return !(server && DeveloperAnnouncementRules::Contains(server->SeenDeveloperAnnouncements(), advertised.ID));
}

// In the layout made by Build the hidden object is a child, so the component itself stays enabled
// and can show the button again later.
void SpecialDevAnnouncementButton::ConfigureInactive() {
    if (auto* object = specialAnnouncementObj.Get()) object->SetActive(false);
}

Task<void> SpecialDevAnnouncementButton::Countdown(WeakRef<SpecialDevAnnouncementButton> self, DeveloperAnnouncement advertised) {
    for (;;) {
        const int64_t left = advertised.ExpirationDate - DeveloperAnnouncementRules::NowUnixSeconds();
        if (left <= 0) {
            ConfigureInactive();
            co_return;
        }
        if (auto* text = timerText.Get()) text->text = GameExtensions::ToFixFarsi(DeveloperAnnouncementRules::CountdownText(left), false, true);
        // One pass per second; the time left is recomputed from the clock on each pass, so late
        // wake-ups do not add up to a drift.
        co_await DelayRealtime(1);
        // Must come straight after the wait, since the rest of the loop uses members of a
        // component that may be gone.
        if (!self) co_return;
        auto server = IGameServer::Find();
        if (server && DeveloperAnnouncementRules::Contains(server->SeenDeveloperAnnouncements(), advertised.ID)) {
            CheckAvailable();
            // CheckAvailable has started a new countdown if another special is due, so this one
            // must stop or both would write the same label.
            co_return;
        }
    }
}

SpecialDevAnnouncementButton& SpecialDevAnnouncementButton::Build(Ui parent, std::string name) {
    Ui ui = parent.Child(std::move(name)).Size(260, 320);
    auto& widget = ui.Add<SpecialDevAnnouncementButton>();
    Ui buttonUi = ui.Child("SpecialAnnouncement").Stretch();
    auto& face = buttonUi.Picture("UI/Panel", false);
    face.raycastTarget = true;
    buttonUi.Add<Button>();
    widget.iconImage = WeakRef(&buttonUi.Child("Icon").Anchor(Ui::kTop).Size(220, 248).Offset(0, -16).Picture("UI/Icon_Gift"));
    Ui timer = buttonUi.Child("Timer").Anchor(Ui::kBottom).Size(224, 56).Offset(0, 14);
    timer.Fill("navyDeep", "pill");
    auto& label = timer.Child("Text").Stretch().Label("", "Counter", TextAnchor::MiddleCenter);
    label.wrap = false;
    widget.timerText = WeakRef(&label);
    widget.specialAnnouncementObj = WeakRef(&buttonUi.Object());
    // Starts hidden; FetchIcon switches it on once the picture has arrived.
    buttonUi.Object().SetActive(false);
    // Enabled before its parts were there: it looks again now that they are.
    widget.CheckAvailable();
    return widget;
}
