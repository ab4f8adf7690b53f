/*
 * Typed access to the values the game keeps between runs. The session tokens live in
 * ProtectedStore, everything else in StoredSettings. The last match and the session are stored as
 * JSON text, flags as 0 or 1. Setting a value and saving it are separate steps, and the setters
 * differ in whether they also save.
 */
#include "framework/settings/PlayerPrefsData.h"

#include "engine/storage/ProtectedStore.h"
#include "engine/storage/StoredSettings.h"
#include "framework/core/GlobalLogger.h"
#include "framework/settings/PlayerPrefsKeys.h"
#include "framework/settings/StoredJson.h"

namespace {

using json = nlohmann::ordered_json;

StoredSettings& Store() { return StoredSettings::Shared(); }

// Without `flush` the value is only set in the store, and reaching the disk is left to a later
// save.
void SetFlag(std::string_view key, bool value, bool flush) {
    Store().SetInt(key, value ? 1 : 0);
    if (flush) (void)Store().Save();  // a failed save is logged by the store and retried later
}

}  // namespace

std::optional<NakamaManagerMatchData> PlayerPrefsData::LastMatchData() {
    const auto key = PlayerPrefsKeys::LastMatchData;
    const auto parsed = detail::ParseStoredJson(key, Store().GetString(key));
    // Text that did not parse and JSON that is no object both count as no match. Inside an object,
    // a missing member falls back to the default given here, so a match can come back with an
    // empty matchId.
    if (!parsed || !parsed->is_object()) return std::nullopt;
    NakamaManagerMatchData match;
    match.matchAuthoritative = detail::ReadMemberIgnoreCase(*parsed, "matchAuthoritative", false);
    match.matchId = detail::ReadMemberIgnoreCase(*parsed, "matchId", std::string{});
    match.matchLabel = detail::ReadMemberIgnoreCase(*parsed, "matchLabel", std::string{});
    match.playerID = static_cast<PlayerID>(detail::ReadMemberIgnoreCase(*parsed, "playerID", 0));
    return match;
}

void PlayerPrefsData::SetLastMatchData(const std::optional<NakamaManagerMatchData>& value) {
    // No value is stored as the text "null". It parses, but is not an object, so the getter
    // returns nullopt again.
    json stored = nullptr;
    if (value) {
        stored = json{{"matchAuthoritative", value->matchAuthoritative},
                      {"matchId", value->matchId},
                      {"matchLabel", value->matchLabel},
                      {"playerID", ToNumber(value->playerID)}};
    }
    Store().SetString(PlayerPrefsKeys::LastMatchData, stored.dump());
    (void)Store().Save();
}

std::optional<NakamaManagerSession> PlayerPrefsData::NakamaSession() {
    const auto key = PlayerPrefsKeys::NakamaSession;
    const auto parsed = detail::ParseStoredJson(key, ProtectedStore::Shared().GetString(key));
    if (!parsed || !parsed->is_object()) return std::nullopt;
    // A returned session does not prove there are tokens: an object without "authToken" gives an
    // empty string, so callers need to check the token itself.
    NakamaManagerSession session;
    session.authToken = detail::ReadMemberIgnoreCase(*parsed, "authToken", std::string{});
    session.refreshToken = detail::ReadMemberIgnoreCase(*parsed, "refreshToken", std::string{});
    return session;
}

// Sets the session and begins the save without waiting for its outcome; SetNakamaSession is the
// variant that finishes the save and reports it.
void PlayerPrefsData::StartSettingNakamaSession(const std::optional<NakamaManagerSession>& value) {
    json stored = nullptr;
    if (value) stored = json{{"authToken", value->authToken}, {"refreshToken", value->refreshToken}};
    auto& store = ProtectedStore::Shared();
    store.SetString(PlayerPrefsKeys::NakamaSession, stored.dump());
    store.StartSave();
}

bool PlayerPrefsData::SetNakamaSession(const std::optional<NakamaManagerSession>& value) {
    StartSettingNakamaSession(value);
    // FinishSave has to follow the StartSave made in the call above, as its status is what decides
    // the result. On failure the caller gets false, and nothing here puts the previous session
    // back.
    const FileStatus saved = ProtectedStore::Shared().FinishSave();
    if (!saved) GlobalLogger::LogError("The session was not saved: " + saved.error);
    return saved.Ok();
}

bool PlayerPrefsData::IsPopupNewUserTutorialShown() {
    const auto key = PlayerPrefsKeys::IsPopupNewUserTutorialShown;
    // Only a stored 1 means shown; an absent key or any other number means not shown.
    return Store().HasKey(key) && Store().GetInt(key) == 1;
}

void PlayerPrefsData::SetIsPopupNewUserTutorialShown(bool value) {
    // Saved at once, unlike the other two flags below.
    SetFlag(PlayerPrefsKeys::IsPopupNewUserTutorialShown, value, true);
}

bool PlayerPrefsData::HasSeenEnterEmail() { return Store().GetInt(PlayerPrefsKeys::HasSeenEnterEmail) == 1; }

void PlayerPrefsData::SetHasSeenEnterEmail(bool value) { SetFlag(PlayerPrefsKeys::HasSeenEnterEmail, value, false); }

std::string PlayerPrefsData::EmailAddress() { return Store().GetString(PlayerPrefsKeys::EmailAddress); }

// Sets the address without saving, so a caller that needs it on disk right away must save the
// store itself.
void PlayerPrefsData::SetEmailAddress(const std::string& value) {
    Store().SetString(PlayerPrefsKeys::EmailAddress, value);
}

bool PlayerPrefsData::IsTutorialVideoShown() { return Store().GetInt(PlayerPrefsKeys::IsTutorialVideoShown) == 1; }

void PlayerPrefsData::SetIsTutorialVideoShown(bool value) {
    SetFlag(PlayerPrefsKeys::IsTutorialVideoShown, value, false);
}
