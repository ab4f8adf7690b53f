#pragma once
// Typed access to the shared stored settings. The session lives in the protected store, sealed
// with the installation's key; everything else in the plain stored settings.
#include <optional>
#include <string>

#include "server/NakamaManagerRecords.h"

class PlayerPrefsData {
public:
    // None when missing, empty, the stored text null, or not readable. Writing flushes.
    [[nodiscard]] static std::optional<NakamaManagerMatchData> LastMatchData();
    static void SetLastMatchData(const std::optional<NakamaManagerMatchData>& value);

    // None when missing or not readable. Writing flushes the protected store; false (logged)
    // when that write failed.
    [[nodiscard]] static std::optional<NakamaManagerSession> NakamaSession();
    // Writes the session record and starts saving it; ProtectedStore::FinishSave gives the outcome.
    static void StartSettingNakamaSession(const std::optional<NakamaManagerSession>& value);
    static bool SetNakamaSession(const std::optional<NakamaManagerSession>& value);

    // True only for a stored 1. Writing flushes.
    [[nodiscard]] static bool IsPopupNewUserTutorialShown();
    static void SetIsPopupNewUserTutorialShown(bool value);

    [[nodiscard]] static bool HasSeenEnterEmail();
    static void SetHasSeenEnterEmail(bool value);

    [[nodiscard]] static std::string EmailAddress();
    static void SetEmailAddress(const std::string& value);

    [[nodiscard]] static bool IsTutorialVideoShown();
    static void SetIsTutorialVideoShown(bool value);
};
