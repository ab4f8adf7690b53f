#pragma once
// Builds a player's profile (NakamaUserData) from the three kinds of user record the client
// receives: the server's user record (own account, look-ups, group members), the user record
// carried in match messages, and a friend entry. The profile lives mostly in the record's
// metadata, a JSON object only server code writes; a metadata text that is not an object, a
// value of the wrong type or a creation time out of form fails the build with a logged error
// and no partial profile.
#include <string>

#include "sdk/nakama/NakamaApiTypes.h"
#include "sdk/nakama/NakamaResult.h"
#include "server/NakamaUserData.h"

// The user record of match messages: its creation time is Unix seconds written as decimal text.
struct NakamaMatchUserRecord {
    std::string id;
    std::string username;
    std::string displayName;
    std::string avatarUrl;
    std::string metadata;
    std::string createTime;
};

class NakamaExtension {
public:
    [[nodiscard]] static NakamaResult<NakamaUserData> GetNakamaUserData(const NakamaUser& user);
    // A match record never carries an inviter or a ban: those stay unset.
    [[nodiscard]] static NakamaResult<NakamaUserData> GetNakamaUserData(const NakamaMatchUserRecord& user);
    // The profile of the friend's user record; the friendship state is not read.
    [[nodiscard]] static NakamaResult<NakamaUserData> GetNakamaUserData(const Friend& friendRecord);
};
