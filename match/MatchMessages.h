#pragma once
// The records of match messages. Field names are the JSON keys; seats are PlayerID (sent as
// their numbers), and maps keyed by seat travel as JSON objects keyed "1" to "4". Line grids are
// indexed [x][y], like the board's: horizontal_lines holds one array per x of (boxes + 1) cells,
// vertical_lines (boxes + 1) arrays of `boxes` cells, a box grid one array per x of `boxes`.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/LineData.h"
#include "board/PlayerID.h"
#include "match/ApiUser.h"
#include "match/INakamaMatchAPIMessage.h"
#include "match/PlayerRank.h"

template <typename T>
using SeatMap = std::map<PlayerID, T>;

// One cell of a box grid: the box (x, y) and the seat that closed it, none for an open box.
struct BoxData {
    PlayerID owner_player_id = PlayerID::Player_Unspecified;
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const BoxData&, const BoxData&) = default;
};
using BoxDataGrid = std::vector<std::vector<BoxData>>;

// --- sent by the server

struct UnspecifiedMessage : INakamaMatchAPIMessage {
    std::string text_error;
};

struct UpdateMessage : INakamaMatchAPIMessage {
    std::string update_data;
};

struct OpponentLeftMessage : INakamaMatchAPIMessage {
    std::string left_user_id;
};

struct WaitGameGetReadyMessage : INakamaMatchAPIMessage {
    std::string wait_game_get_ready;  // not used
    PlayerID your_player_id = PlayerID::Player_Unspecified;
    std::string arena_name;
    int32_t turn_time_normal_sec = 0;
};

struct StartGameMessage : INakamaMatchAPIMessage {
    std::string start_game_data;
    SeatMap<int32_t> player_scores;
    SeatMap<int32_t> player_health;  // hearts
    SeatMap<ApiUser> players_nakama_api_user;
    int32_t dot_count = 0;
    int32_t player_number = 0;  // 2 or 4
    int32_t hint_cost = 0;      // gems
    SeatMap<int32_t> player_fold_costs;  // gems
};

struct ChangeTurnMessage : INakamaMatchAPIMessage {
    PlayerID player_id = PlayerID::Player_Unspecified;
};

struct WaitForSelectMessage : INakamaMatchAPIMessage {
    PlayerID wait_player_id_to_select = PlayerID::Player_Unspecified;
    LineDataGrid horizontal_lines;
    LineDataGrid vertical_lines;
};

struct SelectLineMessage : INakamaMatchAPIMessage {
    PlayerID player_id = PlayerID::Player_Unspecified;
    int32_t x = 0;
    int32_t y = 0;
    bool horizontal = false;
};

struct CaptureBoxMessage : INakamaMatchAPIMessage {
    PlayerID player_id = PlayerID::Player_Unspecified;
    BoxDataGrid boxes;
};

// Built by the client from the finish message, never sent.
struct FinishGameMessage : INakamaMatchAPIMessage {
    std::map<PlayerRank, std::vector<std::string>> playerRanking;  // user ids by rank
    PlayerID event_sender_player_id = PlayerID::Player_Unspecified;
    bool byWinnerTeam = false;  // no "ranking": built from "winner_team" and the seats
};

struct PrintBoardMessage : INakamaMatchAPIMessage {
    std::string print;
};

struct ScoresMessage : INakamaMatchAPIMessage {
    SeatMap<int32_t> scores;
    int32_t hint_cost = 0;
};

struct PurchaseHintResultMessage : INakamaMatchAPIMessage {
    bool is_purchased = false;
    LineDataGrid horizontal_lines;
    LineDataGrid vertical_lines;
    std::map<std::string, int32_t> updated_wallet;  // "coins", "gems"
};

struct LooserMessage : INakamaMatchAPIMessage {
    std::string looser_user_id;
};

struct PurchasedHintMessage : INakamaMatchAPIMessage {
    PlayerID player_id = PlayerID::Player_Unspecified;
    int32_t x = 0;
    int32_t y = 0;
    bool horizontal = false;
};

struct PurchasedFoldMessage : INakamaMatchAPIMessage {
    SeatMap<int32_t> player_fold_costs;
    PlayerID folder_player = PlayerID::Player_Unspecified;
    std::map<std::string, int32_t> updated_wallet;  // applied by the buyer only
};

struct ScoreLimitNotReachedMessage : INakamaMatchAPIMessage {
    PlayerID event_sender_player_id = PlayerID::Player_Unspecified;
};

struct JoinedPlayerMessage : INakamaMatchAPIMessage {
    SeatMap<std::string> players;  // seat to user id
};

// The cancellation before the start (116): only its sender is read.
struct MatchCancelledMessage : INakamaMatchAPIMessage {
    PlayerID event_sender_player_id = PlayerID::Player_One;
};

// --- sent by a client

struct WaitForSelectFinishedMessage : INakamaMatchAPIMessage {
    PlayerID player_id = PlayerID::Player_Unspecified;
    int32_t x = 0;
    int32_t y = 0;
    bool horizontal = false;
};

struct PlayerLeftMatchMessage : INakamaMatchAPIMessage {
    std::string user_id;
    PlayerID player_id = PlayerID::Player_Unspecified;
};

struct PlayerPrintBoardMessage : INakamaMatchAPIMessage {
    std::string user_id;
    PlayerID player_id = PlayerID::Player_Unspecified;
};

struct HintMessage : INakamaMatchAPIMessage {
    int32_t x = 0;
    int32_t y = 0;
    bool horizontal = false;
};

// --- relayed by the server between the clients of a match

struct VoiceChatMessage : INakamaMatchAPIMessage {
    std::string userID;
    PlayerID playerID = PlayerID::Player_Unspecified;
    int32_t photonPlayerID = 0;  // the sender's actor number in the voice room
};

struct StickerMessage : INakamaMatchAPIMessage {
    std::string user_id;
    std::string sticker_name;
};

struct ChatMessage : INakamaMatchAPIMessage {
    std::string user_id;
    std::string chat_name;
};

// --- the two snapshots read by hand

// The start (107): the record and the seat that records the start.
struct StartGameSnapshot {
    StartGameMessage message;
    PlayerID event_sender_player_id = PlayerID::Player_One;
};

// The rejoin (101): what the wait (106) and the start (107) carry, plus the whole board.
struct RejoinSnapshot {
    PlayerID your_player_id = PlayerID::Player_Unspecified;
    std::string rejoin_data;  // logged only
    StartGameMessage start;
    std::string arena_name = "2_8_0";
    float turn_time_normal_remaining_second = 10;
    int32_t captured_box_count = 0;
    PlayerID current_turn_player_id = PlayerID::Player_Unspecified;
    int32_t turn_time_normal_sec = 15;
    LineDataGrid horizontal_lines;
    LineDataGrid vertical_lines;
    BoxDataGrid boxes;
    std::optional<SelectLineMessage> last_sent_select_line_message;  // none also for a player_id of 0
    std::vector<std::string> left_user_ids;
    std::vector<std::string> looser_user_ids;
};
