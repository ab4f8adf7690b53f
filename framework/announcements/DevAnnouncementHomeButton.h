#pragma once
// The home screen's button for the first unseen special announcement: its icon, a countdown to
// its end, and a tap that opens the announcement dialog on the special ones. It hides when no
// special announcement runs, when the advertised one is seen, and when its time is up.
#include <optional>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "framework/announcements/DeveloperAnnouncement.h"
#include "framework/ui/Ui.h"


class SpecialDevAnnouncementButton : public Component {
public:
    static constexpr float kIconWidth = 655;
    static constexpr float kIconHeight = 739;

    // Editor-set.
    WeakRef<GameObject> specialAnnouncementObj;
    WeakRef<Image> iconImage;
    WeakRef<Text> timerText;

    std::optional<DeveloperAnnouncement> announcement;

    // Runs whenever the component is enabled.
    void CheckAvailable();

    // The button as the home tab places it.
    static SpecialDevAnnouncementButton& Build(Ui parent, std::string name = "SpecialDevAnnouncementButton");

protected:
    void OnEnabled() override;

private:
    void ConfigureActive();
    void ConfigureInactive();
    Task<void> Countdown(WeakRef<SpecialDevAnnouncementButton> self, DeveloperAnnouncement advertised);
    Task<void> FetchIcon(WeakRef<SpecialDevAnnouncementButton> self, DeveloperAnnouncement advertised);
    // Whether `advertised` is still the button's announcement, unseen and running.
    [[nodiscard]] bool StillAdvertised(const DeveloperAnnouncement& advertised) const;
};
