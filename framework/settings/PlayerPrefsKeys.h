/*
 * Holds the exact texts under which PlayerPrefsData reads and writes; after changing one, a value
 * already stored under the old text is no longer found.
 */
#pragma once
// The stored-settings keys that the whole client shares.
#include <string_view>

class PlayerPrefsKeys {
public:
    static constexpr std::string_view LastMatchData = "K_LastMatchData";
    static constexpr std::string_view NakamaSession = "K_NakamaSession";
    static constexpr std::string_view IsPopupNewUserTutorialShown = "K_IsPopup_NewUserTutorialShown";
    static constexpr std::string_view HasSeenEnterEmail = "HAS_SEEN_ENTER_EMAIL";
    static constexpr std::string_view EmailAddress = "USER_REGISTERED_EMAIL";
    static constexpr std::string_view IsTutorialVideoShown = "TUTORIAL-VIDEO-WAS-SHOWN";
};
