#pragma once
// The game's facade over the game server. This header holds, for now, the records and the
// cached server data that the app framework reads; the connection, the calls and each
// subsystem's operations join it in their own sections.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "board/PlayerID.h"
#include "economy/EconomyCategoryType.h"
#include "economy/StoreItem.h"
#include "engine/Task.h"
#include "framework/IService.h"
#include "server/NakamaManagerRecords.h"
#include "server/NakamaUserData.h"
#include "server/Wallet.h"
#include "social/FriendStatus.h"

class NakamaSocket;

class NakamaManager : public IService {
public:
    // ---- Records kept in the stored settings --------------------------------------------------

    // The match last joined, and the session tokens (server/NakamaManagerRecords.h).
    using MatchData = NakamaManagerMatchData;
    using Session = NakamaManagerSession;

    // ---- Connection and player ----------------------------------------------------------------
    bool IsConnected = false;
    std::shared_ptr<NakamaSocket> socket;  // the real-time socket; none until the login opens it
    std::string NakamaUserId;
    std::shared_ptr<NakamaUserData> selfNakamaUserData;  // none until the login read the account
    std::shared_ptr<::Wallet> Wallet = std::make_shared<::Wallet>();

    // ---- Game configuration -------------------------------------------------------------------
    std::string AlertMessage;
    std::string DeepLinkBaseUrl;
    bool IsPingActive = false;

    // ---- Economy ------------------------------------------------------------------------------
    std::map<EconomyCategoryType, StoreList> economyDictionary;

    // ---- Progression --------------------------------------------------------------------------
    // Level to (XP at that level, XP at the next level).
    std::map<int32_t, std::pair<int64_t, int64_t>> levelXPDictionary;

    // ---- Presence (social/) ----------------------------------------------------------------
    // Sends the status's member name as the player's socket status, only while the socket is
    // connected and only when it differs from the last one set; otherwise does nothing. A failed
    // send ends the task with NakamaException.
    [[nodiscard]] Task<void> UpdateSelfStatus(FriendStatus status);
    std::optional<FriendStatus> lastSelfStatus;

    // Closes the socket (without its closed handling) and forgets the connection.
    void Shutdown() override;

    ~NakamaManager() override;
};
