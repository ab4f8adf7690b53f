#pragma once
// What the desktop stand-ins of the ad networks show instead of a network's video: a full-screen
// placeholder ad that the game installs (its screen sits above this layer), and whether an ad can
// be had at all. No ad is ready while no placeholder is installed, while ads are switched off in
// the stored settings, or while the connectivity probe last said the internet is unreachable.
#include <functional>
#include <string>
#include <string_view>

class DesktopAdPlayer {
public:
    struct Showing {
        std::string network;
        std::string placementId;
        std::function<void()> onOpened;
        std::function<void(bool watchedToEnd)> onClosed;
    };
    // Shows the placeholder; false when it could not be put on screen (nothing is called then).
    using Presenter = std::function<bool(Showing)>;

    static constexpr std::string_view kAdsEnabledKey = "K_AdsEnabled";  // 1 (the default) or 0

    static void InstallPresenter(Presenter presenter);
    [[nodiscard]] static bool Show(Showing showing);
    [[nodiscard]] static bool AdsSwitchedOn();
    // The connectivity probe's last verdict; before its first one the device counts as reachable.
    static void SetReachable(bool reachable);
    [[nodiscard]] static bool Reachable();
    [[nodiscard]] static bool CanServe();
    // Runs `work` on the next frame of the main loop (at once when no loop runs), the way the
    // networks' libraries answer.
    static void Later(std::function<void()> work);
};
