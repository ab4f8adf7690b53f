/*
 * Turns message bodies into typed records and records back into JSON text. Reading starts at
 * ParseBody; ReadRecord or a Decode function then pulls out members through the typed readers, and
 * the board grids pass the shape checks once they are filled. A missing or null member takes a
 * default, while a value of the wrong type or range throws MatchMessageError through Refuse and
 * ends the whole read. Writing builds ordered JSON with ToJson, keeping members in the order they
 * are added, and Dump makes the text. The functions share no state.
 */
#include "match/MatchMessageCodec.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>

#include "match/MatchBoardShape.h"

namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;

// Throws for every refusal raised here, so callers have one exception type to catch. The noreturn
// mark is what lets IntegerValue end in a refusal with no return value after it.
[[noreturn]] void Refuse(std::string why) { throw MatchMessageError(std::move(why)); }

std::string Quoted(std::string_view key) { return "'" + std::string(key) + "'"; }

// The member, or null when it is missing or null.
const Json* Member(const Json& object, std::string_view key) {
    // On a value that is not an object find gives end(), so that case reads as a missing member
    // too. The pointer returned below points into the given document and must not outlive it.
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

// Reads any JSON number that is a whole one. The unsigned case has to come first, because the
// library's is_number_integer is true for unsigned values as well, and 9223372036854775808 would
// then wrap to a negative number instead of being refused.
int64_t IntegerValue(const Json& value, std::string_view what) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) Refuse(Quoted(what) + " is out of range");
        return static_cast<int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<int64_t>();
    // A writer may put an integral number in floating form ("3.0").
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 9007199254740992 is 2^53, up to which a double holds every whole number exactly; beyond
        // it the value may already have been rounded. The bound also keeps the cast below defined.
        // 3.5 fails the floor test and is refused as not an integer.
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) <= 9007199254740992.0) {
            return static_cast<int64_t>(number);
        }
    }
    Refuse(Quoted(what) + " is not an integer");
}

int32_t Int32Value(const Json& value, std::string_view what) {
    // Goes through 64 bits first so that the range is tested before narrowing: 2147483648 arrives
    // here intact and is refused, where a direct cast would make it negative.
    const int64_t number = IntegerValue(value, what);
    if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
        Refuse(Quoted(what) + " is out of range");
    }
    return static_cast<int32_t>(number);
}

// The fallback stands in only for a missing or null member. A text such as "8" is not converted
// and does not fall back; it is refused.
int32_t ReadInt(const Json& object, std::string_view key, int32_t fallback = 0) {
    const Json* value = Member(object, key);
    return value ? Int32Value(*value, key) : fallback;
}

bool ReadBool(const Json& object, std::string_view key) {
    const Json* value = Member(object, key);
    if (!value) return false;
    // Only true and false count; the numbers 0 and 1 are refused.
    if (!value->is_boolean()) Refuse(Quoted(key) + " is not a boolean");
    return value->get<bool>();
}

// An empty string that is present is returned as it is and does not trigger the fallback.
std::string ReadText(const Json& object, std::string_view key, std::string fallback = {}) {
    const Json* value = Member(object, key);
    if (!value) return fallback;
    if (!value->is_string()) Refuse(Quoted(key) + " is not a text");
    return value->get<std::string>();
}

// Any JSON value as text: a string as it is, anything else as its JSON.
std::string TextForm(const Json* value) {
    if (!value) return {};
    if (value->is_string()) return value->get<std::string>();
    // Compact form on one line, so a list written as [1, 2] becomes [1,2] and the number 7 becomes
    // the text 7. The replace handler puts a replacement character in place of bytes that are not
    // UTF-8, where the default handler would throw the library's own exception.
    return value->dump(-1, ' ', false, Json::error_handler_t::replace);
}

PlayerID SeatValue(const Json& value, std::string_view what) {
    const int32_t number = Int32Value(value, what);
    // Tested before the cast, so no PlayerID outside 0 to 4 gets into a record from here. Code
    // that uses a seat as a key or an index can count on that range.
    if (number < 0 || number > 4) Refuse(Quoted(what) + " names seat " + std::to_string(number) + ", not one of 0 to 4");
    return static_cast<PlayerID>(number);
}

// A seat of 0 that is written out is kept as 0; the fallback applies only when the member is
// missing or null.
PlayerID ReadSeat(const Json& object, std::string_view key, PlayerID fallback = PlayerID::Player_Unspecified) {
    const Json* value = Member(object, key);
    return value ? SeatValue(*value, key) : fallback;
}

// A seat map's key: the seat's number as decimal text.
PlayerID SeatKey(const std::string& key, std::string_view map) {
    // Exactly one digit is accepted, so "3" gives seat 3 while "", "03" and "12" are refused.
    // Without the length test "03" and "0" would name the same seat, and one value would overwrite
    // the other.
    if (key.size() != 1 || key[0] < '0' || key[0] > '4') {
        Refuse("key " + Quoted(key) + " of " + Quoted(map) + " is not a seat");
    }
    return static_cast<PlayerID>(key[0] - '0');
}

const Json* ObjectMember(const Json& object, std::string_view key) {
    const Json* value = Member(object, key);
    if (value && !value->is_object()) Refuse(Quoted(key) + " is not an object");
    return value;
}

const Json* ArrayMember(const Json& object, std::string_view key) {
    const Json* value = Member(object, key);
    if (value && !value->is_array()) Refuse(Quoted(key) + " is not a list");
    return value;
}

// Reads an object keyed by seat; the map's value type is whatever the given reader returns. A
// missing map is an empty one, but a null value inside the map goes straight to the reader, and
// the readers used here refuse it.
template <typename ReadValue>
auto ReadSeatMap(const Json& object, std::string_view key, ReadValue read) {
    SeatMap<decltype(read(std::declval<const Json&>(), key))> out;
    const Json* map = ObjectMember(object, key);
    if (!map) return out;
    for (const auto& [name, value] : map->items()) out[SeatKey(name, key)] = read(value, key);
    return out;
}

SeatMap<int32_t> ReadSeatInts(const Json& object, std::string_view key) { return ReadSeatMap(object, key, Int32Value); }

SeatMap<std::string> ReadSeatTexts(const Json& object, std::string_view key) {
    return ReadSeatMap(object, key, [](const Json& value, std::string_view what) {
        if (!value.is_string()) Refuse("a value of " + Quoted(what) + " is not a text");
        return value.get<std::string>();
    });
}

// Unlike the seat maps, the keys here are free text and are taken as they stand; only the values
// are checked, each as a 32-bit integer.
std::map<std::string, int32_t> ReadTextInts(const Json& object, std::string_view key) {
    std::map<std::string, int32_t> out;
    const Json* map = ObjectMember(object, key);
    if (!map) return out;
    for (const auto& [name, value] : map->items()) out[name] = Int32Value(value, key);
    return out;
}

// Takes the list itself rather than its parent and key, so that DecodeFinishGame can use it on the
// entries of a ranking. The key serves only the error text. One entry that is not a text refuses
// the whole list.
std::vector<std::string> ReadTextList(const Json& list, std::string_view key) {
    if (!list.is_array()) Refuse(Quoted(key) + " is not a list");
    std::vector<std::string> out;
    out.reserve(list.size());
    for (const auto& value : list) {
        if (!value.is_string()) Refuse("an entry of " + Quoted(key) + " is not a text");
        out.push_back(value.get<std::string>());
    }
    return out;
}

std::vector<std::string> ReadTextListMember(const Json& object, std::string_view key) {
    const Json* value = Member(object, key);
    return value ? ReadTextList(*value, key) : std::vector<std::string>{};
}

// Reads a list of columns, so a cell is reached as grid[x][y]. Only the nesting is checked:
// columns of unequal length and empty columns are kept, and the caller has to run the board checks
// where the shape matters.
template <typename Cell, typename ReadCell>
std::vector<std::vector<Cell>> ReadGrid(const Json& object, std::string_view key, ReadCell read) {
    std::vector<std::vector<Cell>> grid;
    const Json* value = ArrayMember(object, key);
    if (!value) return grid;
    grid.reserve(value->size());
    for (const auto& column : *value) {
        if (!column.is_array()) Refuse("a column of " + Quoted(key) + " is not a list");
        auto& cells = grid.emplace_back();
        cells.reserve(column.size());
        for (const auto& cell : column) {
            // Null cells are refused too, since skipping one would move the cells after it to
            // another y.
            if (!cell.is_object()) Refuse("a cell of " + Quoted(key) + " is not an object");
            cells.push_back(read(cell));
        }
    }
    return grid;
}

LineDataGrid ReadLineGrid(const Json& object, std::string_view key) {
    return ReadGrid<LineData>(object, key, [](const Json& cell) {
        LineData line;
        // The owner is kept as a plain number in LineData, but is read as a seat first so that it
        // gets the same 0 to 4 check as other seats.
        line.owner_player_id = ToNumber(ReadSeat(cell, "owner_player_id"));
        line.is_connected = ReadBool(cell, "is_connected");
        return line;
    });
}

// The place is taken from the cell's own x and y, not from its position in the grid. A missing
// coordinate reads as 0, and nothing here holds it to a board.
BoxData ReadBox(const Json& cell) {
    BoxData box;
    box.owner_player_id = ReadSeat(cell, "owner_player_id");
    box.x = ReadInt(cell, "x");
    box.y = ReadInt(cell, "y");
    return box;
}

BoxDataGrid ReadBoxGrid(const Json& object, std::string_view key) { return ReadGrid<BoxData>(object, key, ReadBox); }

// Turns the reason text of the shape check into the exception that the rest of the reading uses.
void CheckGrids(const LineDataGrid& horizontal, const LineDataGrid& vertical) {
    if (auto why = MatchBoardShape::CheckGrids(horizontal, vertical); !why.empty()) Refuse(why);
}

// Call it after CheckGrids has accepted the line grids, because the width of the horizontal grid
// is taken as the board size.
void CheckBoxes(const BoxDataGrid& boxes, const LineDataGrid& horizontal) {
    if (auto why = MatchBoardShape::CheckBoxes(boxes); !why.empty()) Refuse(why);
    if (boxes.empty()) return;
    // Horizontal lines come as [N][N + 1], so their column count is N. With 7 such columns a 3 by
    // 3 box grid is held to a board of 7 boxes a side; with no line grid the same boxes are held
    // to a board of 3.
    const auto boxCount = static_cast<int32_t>(horizontal.empty() ? boxes.size() : horizontal.size());
    if (auto why = MatchBoardShape::CheckBoxesFor(boxCount, boxes); !why.empty()) Refuse(why);
}

// --- writing

std::string SeatKeyText(PlayerID seat) { return std::to_string(ToNumber(seat)); }

// The writing side of ReadSeatMap: seat 2 becomes the key "2", the form SeatKey accepts. An empty
// map is written as {} and not as null.
template <typename T, typename Write>
Ordered SeatMapJson(const SeatMap<T>& map, Write write) {
    Ordered out = Ordered::object();
    for (const auto& [seat, value] : map) out[SeatKeyText(seat)] = write(value);
    return out;
}

Ordered SeatInts(const SeatMap<int32_t>& map) {
    return SeatMapJson(map, [](int32_t value) { return value; });
}

Ordered TextInts(const std::map<std::string, int32_t>& map) {
    Ordered out = Ordered::object();
    for (const auto& [name, value] : map) out[name] = value;
    return out;
}

Ordered LineGridJson(const LineDataGrid& grid) {
    Ordered out = Ordered::array();
    for (const auto& column : grid) {
        Ordered cells = Ordered::array();
        for (const auto& cell : column) {
            // The library makes an object of a brace list whose elements are all pairs starting
            // with a text, and a list of anything else. The ToJson functions that use braces
            // depend on this.
            cells.push_back(Ordered{{"owner_player_id", cell.owner_player_id}, {"is_connected", cell.is_connected}});
        }
        out.push_back(std::move(cells));
    }
    return out;
}

Ordered BoxGridJson(const BoxDataGrid& grid) {
    Ordered out = Ordered::array();
    for (const auto& column : grid) {
        Ordered cells = Ordered::array();
        for (const auto& box : column) cells.push_back(MatchMessageCodec::ToJson(box));
        out.push_back(std::move(cells));
    }
    return out;
}

Ordered SeatUsersJson(const SeatMap<ApiUser>& users) {
    return SeatMapJson(users, [](const ApiUser& user) { return user.ToJson(); });
}

// A seat, a line and its direction: the shape of 110, 119 and 500.
template <typename Line>
Ordered SeatLineJson(const Line& line) {
    return Ordered{{"player_id", ToNumber(line.player_id)}, {"x", line.x}, {"y", line.y}, {"horizontal", line.horizontal}};
}

// Fills any record that has these four fields. The coordinates are checked as integers only,
// because the message carries no board size to hold them to; whoever applies the line must check
// it against the board.
template <typename Line>
void ReadSeatLine(const Json& object, Line& out) {
    out.player_id = ReadSeat(object, "player_id");
    out.x = ReadInt(object, "x");
    out.y = ReadInt(object, "y");
    out.horizontal = ReadBool(object, "horizontal");
}

// A user and a seat: the shape of 501 and 505.
template <typename Record>
Ordered UserSeatJson(const Record& record) {
    return Ordered{{"user_id", record.user_id}, {"player_id", ToNumber(record.player_id)}};
}

template <typename Record>
void ReadUserSeat(const Json& object, Record& out) {
    out.user_id = ReadText(object, "user_id");
    out.player_id = ReadSeat(object, "player_id");
}

// The start fields that 101 and 107 share, with their defaults.
void ReadStartFields(const Json& object, StartGameMessage& out) {
    // The free-form data member is left to the caller, since it has a different name in the two
    // messages.
    out.player_scores = ReadSeatInts(object, "player_scores");
    out.player_health = ReadSeatInts(object, "player_health");
    out.dot_count = ReadInt(object, "dot_count", 8);
    out.player_number = ReadInt(object, "player_number", 4);
    // Settled before the users are read below, because ReadSeatUsers takes this number to decide
    // how many seats to fill.
    if (out.player_number != 2 && out.player_number != 4) {
        Refuse("'player_number' is " + std::to_string(out.player_number) + ", not 2 or 4");
    }
    out.hint_cost = ReadInt(object, "hint_cost", 10);
    out.player_fold_costs = ReadSeatInts(object, "player_fold_costs");
    out.players_nakama_api_user = MatchMessageCodec::ReadSeatUsers(Member(object, "player_nakama_api_user"),
                                                                   out.player_number);
}

// Adds to an object the caller has already begun, so the place of this call among the caller's own
// assignments sets where these members appear in the output. Names match those ReadStartFields
// looks up.
void WriteStartFields(const StartGameMessage& message, Ordered& out) {
    out["player_scores"] = SeatInts(message.player_scores);
    out["player_health"] = SeatInts(message.player_health);
    out["player_nakama_api_user"] = SeatUsersJson(message.players_nakama_api_user);
    out["dot_count"] = message.dot_count;
    out["player_number"] = message.player_number;
    out["hint_cost"] = message.hint_cost;
    out["player_fold_costs"] = SeatInts(message.player_fold_costs);
}

}  // namespace

namespace MatchMessageCodec {

// --- writing

OrderedJson ToJson(const BoxData& record) {
    return Ordered{{"owner_player_id", ToNumber(record.owner_player_id)}, {"x", record.x}, {"y", record.y}};
}
OrderedJson ToJson(const UnspecifiedMessage& record) { return Ordered{{"text_error", record.text_error}}; }
OrderedJson ToJson(const UpdateMessage& record) { return Ordered{{"update_data", record.update_data}}; }
OrderedJson ToJson(const OpponentLeftMessage& record) { return Ordered{{"left_user_id", record.left_user_id}}; }
OrderedJson ToJson(const WaitGameGetReadyMessage& record) {
    return Ordered{{"wait_game_get_ready", record.wait_game_get_ready},
                   {"your_player_id", ToNumber(record.your_player_id)},
                   {"arena_name", record.arena_name},
                   {"turn_time_normal_sec", record.turn_time_normal_sec}};
}
// The users go out here as players_nakama_api_user. The snapshots use WriteStartFields instead,
// which writes player_nakama_api_user, the key ReadStartFields looks for, so the two forms are not
// interchangeable.
OrderedJson ToJson(const StartGameMessage& record) {
    Ordered out = Ordered::object();
    out["start_game_data"] = record.start_game_data;
    out["player_scores"] = SeatInts(record.player_scores);
    out["player_health"] = SeatInts(record.player_health);
    out["players_nakama_api_user"] = SeatUsersJson(record.players_nakama_api_user);
    out["dot_count"] = record.dot_count;
    out["player_number"] = record.player_number;
    out["hint_cost"] = record.hint_cost;
    out["player_fold_costs"] = SeatInts(record.player_fold_costs);
    return out;
}
OrderedJson ToJson(const ChangeTurnMessage& record) { return Ordered{{"player_id", ToNumber(record.player_id)}}; }
OrderedJson ToJson(const WaitForSelectMessage& record) {
    return Ordered{{"wait_player_id_to_select", ToNumber(record.wait_player_id_to_select)},
                   {"horizontal_lines", LineGridJson(record.horizontal_lines)},
                   {"vertical_lines", LineGridJson(record.vertical_lines)}};
}
OrderedJson ToJson(const SelectLineMessage& record) { return SeatLineJson(record); }
OrderedJson ToJson(const CaptureBoxMessage& record) {
    return Ordered{{"player_id", ToNumber(record.player_id)}, {"boxes", BoxGridJson(record.boxes)}};
}
// Ranks are written as number keys in text form. The member is called playerRanking, while
// DecodeFinishGame looks for ranking, and byWinnerTeam is not written, so this is not a body to
// feed back to that decoder.
OrderedJson ToJson(const FinishGameMessage& record) {
    Ordered ranking = Ordered::object();
    for (const auto& [rank, ids] : record.playerRanking) ranking[std::to_string(static_cast<int32_t>(rank))] = ids;
    return Ordered{{"playerRanking", std::move(ranking)},
                   {"event_sender_player_id", ToNumber(record.event_sender_player_id)}};
}
OrderedJson ToJson(const PrintBoardMessage& record) { return Ordered{{"print", record.print}}; }
OrderedJson ToJson(const ScoresMessage& record) {
    return Ordered{{"scores", SeatInts(record.scores)}, {"hint_cost", record.hint_cost}};
}
OrderedJson ToJson(const PurchaseHintResultMessage& record) {
    return Ordered{{"is_purchased", record.is_purchased},
                   {"horizontal_lines", LineGridJson(record.horizontal_lines)},
                   {"vertical_lines", LineGridJson(record.vertical_lines)},
                   {"updated_wallet", TextInts(record.updated_wallet)}};
}
OrderedJson ToJson(const LooserMessage& record) { return Ordered{{"looser_user_id", record.looser_user_id}}; }
OrderedJson ToJson(const PurchasedHintMessage& record) { return SeatLineJson(record); }
OrderedJson ToJson(const PurchasedFoldMessage& record) {
    return Ordered{{"player_fold_costs", SeatInts(record.player_fold_costs)},
                   {"folder_player", ToNumber(record.folder_player)},
                   {"updated_wallet", TextInts(record.updated_wallet)}};
}
OrderedJson ToJson(const ScoreLimitNotReachedMessage& record) {
    return Ordered{{"event_sender_player_id", ToNumber(record.event_sender_player_id)}};
}
OrderedJson ToJson(const JoinedPlayerMessage& record) {
    return Ordered{{"players", SeatMapJson(record.players, [](const std::string& id) { return id; })}};
}
OrderedJson ToJson(const MatchCancelledMessage& record) {
    return Ordered{{"event_sender_player_id", ToNumber(record.event_sender_player_id)}};
}
OrderedJson ToJson(const WaitForSelectFinishedMessage& record) { return SeatLineJson(record); }
OrderedJson ToJson(const PlayerLeftMatchMessage& record) { return UserSeatJson(record); }
OrderedJson ToJson(const PlayerPrintBoardMessage& record) { return UserSeatJson(record); }
// Has no seat, so it cannot share SeatLineJson.
OrderedJson ToJson(const HintMessage& record) {
    return Ordered{{"x", record.x}, {"y", record.y}, {"horizontal", record.horizontal}};
}
OrderedJson ToJson(const VoiceChatMessage& record) {
    return Ordered{{"userID", record.userID},
                   {"playerID", ToNumber(record.playerID)},
                   {"photonPlayerID", record.photonPlayerID}};
}
OrderedJson ToJson(const StickerMessage& record) {
    return Ordered{{"user_id", record.user_id}, {"sticker_name", record.sticker_name}};
}
OrderedJson ToJson(const ChatMessage& record) {
    return Ordered{{"user_id", record.user_id}, {"chat_name", record.chat_name}};
}

OrderedJson ToJson(const StartGameSnapshot& record) {
    Ordered out = Ordered::object();
    // Written apart from WriteStartFields because the rejoin form carries rejoin_data in its
    // place.
    out["start_game_data"] = record.message.start_game_data;
    WriteStartFields(record.message, out);
    out["event_sender_player_id"] = ToNumber(record.event_sender_player_id);
    return out;
}

OrderedJson ToJson(const RejoinSnapshot& record) {
    Ordered out = Ordered::object();
    out["your_player_id"] = ToNumber(record.your_player_id);
    out["rejoin_data"] = record.rejoin_data;
    WriteStartFields(record.start, out);
    out["arena_name"] = record.arena_name;
    out["turn_time_normal_remaining_second"] = record.turn_time_normal_remaining_second;
    out["captured_box_count"] = record.captured_box_count;
    out["current_turn_player_id"] = ToNumber(record.current_turn_player_id);
    out["turn_time_normal_sec"] = record.turn_time_normal_sec;
    out["horizontal_lines"] = LineGridJson(record.horizontal_lines);
    out["vertical_lines"] = LineGridJson(record.vertical_lines);
    out["boxes"] = BoxGridJson(record.boxes);
    // Left out altogether when there is no last line, rather than written as null. DecodeRejoin
    // reads either as no line.
    if (record.last_sent_select_line_message) {
        out["last_sent_select_line_message"] = SeatLineJson(*record.last_sent_select_line_message);
    }
    out["left_user_ids"] = record.left_user_ids;
    out["looser_user_ids"] = record.looser_user_ids;
    return out;
}

// Writes on one line. As user-made text can hold bytes that are not UTF-8, they are replaced,
// where the library's default would throw and lose the whole message.
std::string Dump(const OrderedJson& json) { return json.dump(-1, ' ', false, OrderedJson::error_handler_t::replace); }

// --- reading

Json ParseBody(std::string_view body) {
    // The last argument turns the parser's exceptions off; a failed parse comes back as a
    // discarded value, which is then refused like any other bad body. An empty body ends here too.
    Json parsed = Json::parse(body.begin(), body.end(), nullptr, false);
    if (parsed.is_discarded()) Refuse("the body is not JSON");
    // Bodies such as [] or 5 are valid JSON but stop here. Without this they would read as an
    // object with no members, and every field would silently take its default.
    if (!parsed.is_object()) Refuse("the body is not a JSON object");
    return parsed;
}

// The ReadRecord overloads fill the caller's record in place. Unknown members are ignored and {}
// gives a record of defaults. A refusal can come after some fields are already assigned, so a
// record must be dropped if its read threw.
void ReadRecord(const Json& object, UnspecifiedMessage& out) { out.text_error = ReadText(object, "text_error"); }
void ReadRecord(const Json& object, UpdateMessage& out) { out.update_data = ReadText(object, "update_data"); }
void ReadRecord(const Json& object, OpponentLeftMessage& out) { out.left_user_id = ReadText(object, "left_user_id"); }
void ReadRecord(const Json& object, WaitGameGetReadyMessage& out) {
    // May hold any kind of JSON value, hence TextForm: a text passes unchanged, where ReadText
    // would refuse an object or a number.
    out.wait_game_get_ready = TextForm(Member(object, "wait_game_get_ready"));
    out.your_player_id = ReadSeat(object, "your_player_id");
    out.arena_name = ReadText(object, "arena_name");
    out.turn_time_normal_sec = ReadInt(object, "turn_time_normal_sec");
}
void ReadRecord(const Json& object, ChangeTurnMessage& out) { out.player_id = ReadSeat(object, "player_id"); }
void ReadRecord(const Json& object, WaitForSelectMessage& out) {
    out.wait_player_id_to_select = ReadSeat(object, "wait_player_id_to_select");
    out.horizontal_lines = ReadLineGrid(object, "horizontal_lines");
    out.vertical_lines = ReadLineGrid(object, "vertical_lines");
    // Needs both grids, since the check compares them with each other as parts of one board.
    CheckGrids(out.horizontal_lines, out.vertical_lines);
}
void ReadRecord(const Json& object, SelectLineMessage& out) { ReadSeatLine(object, out); }
void ReadRecord(const Json& object, CaptureBoxMessage& out) {
    out.player_id = ReadSeat(object, "player_id");
    // Any list of boxes: each carries its own place, checked on the board it lands on.
    out.boxes = ReadBoxGrid(object, "boxes");
}
void ReadRecord(const Json& object, PrintBoardMessage& out) { out.print = ReadText(object, "print"); }
void ReadRecord(const Json& object, ScoresMessage& out) {
    out.scores = ReadSeatInts(object, "scores");
    // Missing means 0 here, unlike in ReadStartFields, where it means 10.
    out.hint_cost = ReadInt(object, "hint_cost");
}
void ReadRecord(const Json& object, PurchaseHintResultMessage& out) {
    out.is_purchased = ReadBool(object, "is_purchased");
    out.horizontal_lines = ReadLineGrid(object, "horizontal_lines");
    out.vertical_lines = ReadLineGrid(object, "vertical_lines");
    // Runs whatever is_purchased says, so a refused purchase that carries misshapen grids still
    // fails to read.
    CheckGrids(out.horizontal_lines, out.vertical_lines);
    out.updated_wallet = ReadTextInts(object, "updated_wallet");
}
void ReadRecord(const Json& object, LooserMessage& out) { out.looser_user_id = ReadText(object, "looser_user_id"); }
void ReadRecord(const Json& object, PurchasedHintMessage& out) { ReadSeatLine(object, out); }
void ReadRecord(const Json& object, PurchasedFoldMessage& out) {
    out.player_fold_costs = ReadSeatInts(object, "player_fold_costs");
    out.folder_player = ReadSeat(object, "folder_player");
    out.updated_wallet = ReadTextInts(object, "updated_wallet");
}
void ReadRecord(const Json& object, ScoreLimitNotReachedMessage& out) {
    out.event_sender_player_id = ReadSeat(object, "event_sender_player_id");
}
void ReadRecord(const Json& object, JoinedPlayerMessage& out) { out.players = ReadSeatTexts(object, "players"); }
void ReadRecord(const Json& object, WaitForSelectFinishedMessage& out) { ReadSeatLine(object, out); }
void ReadRecord(const Json& object, PlayerLeftMatchMessage& out) { ReadUserSeat(object, out); }
void ReadRecord(const Json& object, PlayerPrintBoardMessage& out) { ReadUserSeat(object, out); }
void ReadRecord(const Json& object, HintMessage& out) {
    out.x = ReadInt(object, "x");
    out.y = ReadInt(object, "y");
    out.horizontal = ReadBool(object, "horizontal");
}
void ReadRecord(const Json& object, VoiceChatMessage& out) {
    out.userID = ReadText(object, "userID");
    out.playerID = ReadSeat(object, "playerID");
    out.photonPlayerID = ReadInt(object, "photonPlayerID");
}
void ReadRecord(const Json& object, StickerMessage& out) {
    out.user_id = ReadText(object, "user_id");
    out.sticker_name = ReadText(object, "sticker_name");
}
void ReadRecord(const Json& object, ChatMessage& out) {
    out.user_id = ReadText(object, "user_id");
    out.chat_name = ReadText(object, "chat_name");
}

// Gives an entry to every seat of the game, seats 1 to 4 for four players and 1 to 2 for any other
// number, so later lookups by seat find one. It is lenient where other readers refuse: a users
// value that is missing or not an object just passes null to ApiUser::FromJson for each seat. A
// key "3" in a game of two is ignored.
SeatMap<ApiUser> ReadSeatUsers(const Json* users, int32_t playerNumber) {
    SeatMap<ApiUser> out;
    const bool isObject = users && users->is_object();
    for (int32_t seat = 1; seat <= (playerNumber == 4 ? 4 : 2); ++seat) {
        const Json* entry = isObject ? Member(*users, std::to_string(seat)) : nullptr;
        out[static_cast<PlayerID>(seat)] = ApiUser::FromJson(entry);
    }
    return out;
}

StartGameSnapshot DecodeStartGame(std::string_view body) {
    const Json object = ParseBody(body);
    StartGameSnapshot out;
    out.message.start_game_data = TextForm(Member(object, "start_game_data"));
    ReadStartFields(object, out.message);
    // A body that does not name the sender is taken as coming from Player_One, not from an
    // unspecified seat.
    out.event_sender_player_id = ReadSeat(object, "event_sender_player_id", PlayerID::Player_One);
    return out;
}

// Rebuilds a running game from one body. The steps follow a needed order near the end: line grids,
// their check, then the boxes, which are measured against the horizontal lines.
RejoinSnapshot DecodeRejoin(std::string_view body) {
    const Json object = ParseBody(body);
    RejoinSnapshot out;
    out.your_player_id = ReadSeat(object, "your_player_id");
    out.rejoin_data = TextForm(Member(object, "rejoin_data"));
    ReadStartFields(object, out.start);
    out.arena_name = ReadText(object, "arena_name", "2_8_0");
    if (const Json* remaining = Member(object, "turn_time_normal_remaining_second")) {
        if (!remaining->is_number()) Refuse("'turn_time_normal_remaining_second' is not a number");
        // Read as a double because the remaining time may have a fraction, such as 7.5. The size
        // is tested before narrowing to float; negative values within the bound are accepted.
        const double seconds = remaining->get<double>();
        if (!std::isfinite(seconds) || std::fabs(seconds) > 1e6) {
            Refuse("'turn_time_normal_remaining_second' is out of range");
        }
        out.turn_time_normal_remaining_second = static_cast<float>(seconds);
    }
    out.captured_box_count = ReadInt(object, "captured_box_count");
    out.current_turn_player_id = ReadSeat(object, "current_turn_player_id");
    out.turn_time_normal_sec = ReadInt(object, "turn_time_normal_sec", 15);
    out.horizontal_lines = ReadLineGrid(object, "horizontal_lines");
    out.vertical_lines = ReadLineGrid(object, "vertical_lines");
    CheckGrids(out.horizontal_lines, out.vertical_lines);
    out.boxes = ReadBoxGrid(object, "boxes");
    // Comes after CheckGrids, so the board size it takes from the horizontal lines belongs to a
    // grid already accepted.
    CheckBoxes(out.boxes, out.horizontal_lines);
    if (const Json* last = ObjectMember(object, "last_sent_select_line_message")) {
        SelectLineMessage line;
        ReadRecord(*last, line);
        // A line without a seat, as in {}, counts as no last line and leaves the optional empty.
        // It has still been read in full by then, so a bad x or y inside it refuses the whole
        // rejoin.
        if (line.player_id != PlayerID::Player_Unspecified) out.last_sent_select_line_message = line;
    }
    out.left_user_ids = ReadTextListMember(object, "left_user_ids");
    out.looser_user_ids = ReadTextListMember(object, "looser_user_ids");
    return out;
}

// Builds the ranking in one of two ways: from a ranking object when the body has one, or else from
// winner_team and the given seat-to-user map. Players are consulted only in the second way.
FinishGameMessage DecodeFinishGame(std::string_view body, const SeatMap<std::string>& players) {
    const Json object = ParseBody(body);
    FinishGameMessage out;
    out.event_sender_player_id = ReadSeat(object, "event_sender_player_id");
    // Its presence alone decides: even an empty object returns with no ranks and winner_team
    // unread. A missing or null one goes on to the winner's number below.
    if (const Json* ranking = ObjectMember(object, "ranking")) {
        for (const auto& [key, ids] : ranking->items()) {
            // Keys that are not a rank's number are skipped, as a later server may add some.
            if (key.size() != 1 || key[0] < '0' || key[0] > '3') continue;
            // A null list still creates its rank, with nobody in it, so "2": null leaves an empty
            // list under rank 2 rather than no entry.
            out.playerRanking[static_cast<PlayerRank>(key[0] - '0')] = ids.is_null() ? std::vector<std::string>{}
                                                                                     : ReadTextList(ids, "ranking");
        }
        return out;
    }
    // Set even when winner_team turns out to be missing, so it tells which way was taken and not
    // that a winner was found.
    out.byWinnerTeam = true;
    // Missing gives -1, which matches no case below, as does any number above 4. The ranking then
    // stays empty and nothing is refused, so callers must allow for a result without ranks.
    const int32_t winner = ReadInt(object, "winner_team", -1);
    // Collects user ids in the order the seats are listed and skips seats nobody holds, which lets
    // the same pairs serve two and four players.
    auto seatsOf = [&](std::initializer_list<PlayerID> seats) {
        std::vector<std::string> ids;
        for (PlayerID seat : seats) {
            if (auto it = players.find(seat); it != players.end()) ids.push_back(it->second);
        }
        return ids;
    };
    using P = PlayerID;
    if (winner == 0) {
        // With 0 every player shares the first rank and no Looser entry is made.
        auto& all = out.playerRanking[PlayerRank::Rank1];
        for (const auto& [seat, id] : players) all.push_back(id);
    } else if (winner == 2 || winner == 4) {
        // Seats 2 and 4 win or lose together, so either number gives the same result. With two
        // players, seat 1 held by "a" and seat 2 by "b", a winner of 2 puts "b" first and "a"
        // under Looser.
        out.playerRanking[PlayerRank::Rank1] = seatsOf({P::Player_Two, P::Player_Four});
        out.playerRanking[PlayerRank::Looser] = seatsOf({P::Player_One, P::Player_Three});
    } else if (winner == 1 || winner == 3) {
        // The mirror case for seats 1 and 3.
        out.playerRanking[PlayerRank::Rank1] = seatsOf({P::Player_One, P::Player_Three});
        out.playerRanking[PlayerRank::Looser] = seatsOf({P::Player_Two, P::Player_Four});
    }
    return out;
}

MatchCancelledMessage DecodeMatchCancelled(std::string_view body) {
    MatchCancelledMessage out;
    // The body must still be a JSON object, even though its one member may be absent. The parsed
    // document is a temporary that lives until this statement ends, which is long enough because
    // ReadSeat returns a plain value and no pointer into it.
    out.event_sender_player_id = ReadSeat(ParseBody(body), "event_sender_player_id", PlayerID::Player_One);
    return out;
}

}  // namespace MatchMessageCodec
