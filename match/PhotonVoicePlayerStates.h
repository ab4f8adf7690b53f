#pragma once
// Which voice-room actor speaks for which seat in the current match (in memory, for the run),
// and the per-seat mute flags kept in the stored settings under "_PhotonVoicePlayerState_" as
// {"Player_Two":false,"Player_Three":true}.
#include <map>
#include <string>

#include "board/PlayerID.h"

struct PlayerVoiceData {
    int photonPlayerId = -1;  // the seat's actor number; -1 until announced
    bool talking = false;
};

class PhotonVoicePlayerStates {
public:
    static inline const std::string _key = "_PhotonVoicePlayerState_";

    static inline std::map<PlayerID, bool> photonVoicePlayerStateDict;
    static inline std::map<PlayerID, PlayerVoiceData> playerIdMaps;

    static void Load();
    static void AddOrSet(PlayerID seat, bool muted);
    static void SetValue(PlayerID seat, bool muted);
    // False (and stored as false) for a seat never stored.
    static bool GetValue(PlayerID seat);
    static void Delete();
    static void AddOrSet(std::map<PlayerID, PlayerVoiceData>& map, PlayerID seat, PlayerVoiceData data);

private:
    static void Save();
};
