// NakamaManager's friend suggestions as kept on the phone: players met in online matches, at most
// 20, the oldest dropped first. The match screen adds to it; the friends feature reads it.
#include <string>

#include "server/NakamaManager.h"

void NakamaManager::AddSuggestionsFriend(const std::string& userId, const NakamaUserData& profile) {
    if (userId.empty() || userId == NakamaUserId) return;
    if (selfNakamaUserData && userId == selfNakamaUserData->UserID.value_or("")) return;
    suggestionsFriendDictionary.Add(userId, profile);
    const auto count = suggestionsFriendDictionary.Count();
    if (count <= static_cast<size_t>(kSuggestionsFriendCountMax)) return;
    const auto keys = suggestionsFriendDictionary.Keys();
    for (size_t i = 0; i < count - kSuggestionsFriendCountMax; ++i) suggestionsFriendDictionary.Remove(keys[i]);
}

bool NakamaManager::TryRemoveSuggestionsFriend(const std::string& userId) {
    if (userId == NakamaUserId) return false;
    return suggestionsFriendDictionary.Remove(userId);
}
