/*
 * Turns one presence into words, a colour and an icon choice, then applies them to whichever
 * targets were passed. The icon and the text are handled separately, so a null target, an absent
 * asset loader or a missing sprite skips only its own part.
 */
#include "social/FriendStatusLook.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/core/ServiceLocator.h"
#include "framework/extensions/GameExtensionsText.h"

void ShowFriendStatus(FriendStatus status, const FriendStatusColours& colours, Image* icon, Text* text) {
    if (text) text->color = colours.available;
    // Matchmaking and an offline match keep these defaults, so they differ from Menu in their
    // words alone.
    FriendStatus iconOf = FriendStatus::Menu;
    const char* words = nullptr;
    Color colour = colours.available;
    switch (status) {
        case FriendStatus::Menu: words = "در صفحه اصلی"; break;
        case FriendStatus::Matchmaking: words = "در انتظار حریف"; break;
        case FriendStatus::OfflineMatch: words = "در حال بازی آفلاین"; break;
        case FriendStatus::OnlineMatch:
            iconOf = FriendStatus::OnlineMatch;
            words = "در حال بازی آنلاین";
            colour = colours.onlineMatch;
            break;
        case FriendStatus::Offline:
            iconOf = FriendStatus::Offline;
            words = "آفلاین";
            colour = colours.offline;
            break;
        // Leaving here keeps the null words from reaching the text below.
        default: return;
    }
    if (auto assets = ServiceLocator::TryFind<AssetLoader>()) {
        auto sprite = assets->GetFriendStatusSprite_UiIcon(iconOf);
        if (sprite && icon) icon->sprite = sprite;
    }
    if (text) {
        text->color = colour;
        text->text = GameExtensions::ToFixFarsi(words);
    }
}
