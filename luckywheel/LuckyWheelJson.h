#pragma once
// The lucky wheel's records read from and written as the server's JSON. Every reader checks
// each member's type; a reply of the wrong shape throws ServerJsonError.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "luckywheel/LuckyWheels.h"
#include "server/StatusTriple.h"

namespace LuckyWheelJson {

// The configuration reply; keys that are missing leave their fields empty. The wheels keep the
// reply's segment order.
[[nodiscard]] LuckyWheels ReadLuckyWheels(std::string_view text);
// One segment, or a spin's prize: a missing name is empty, missing rewards none.
[[nodiscard]] LuckyWheelRewardData ReadRewardData(const nlohmann::ordered_json& object);
[[nodiscard]] LuckyWheelRewardData ReadRewardDataText(std::string_view text);
// A spin's reply: (true, 200, "message" or "{}") when "status" is true, else (false, "code" or
// 404, "message" or "{}"); a message that is not text is kept as its JSON. Throws for a reply
// that is no JSON object.
[[nodiscard]] StatusTriple ReadSpinReply(std::string_view text);
// The segments by Index, ascending; equal indexes keep their order.
void SortByIndex(LuckyWheel& wheel);

[[nodiscard]] nlohmann::ordered_json ToJson(const LuckyWheelRewardData& data);
[[nodiscard]] nlohmann::ordered_json ToJson(const OrderedDictionary<std::string, LuckyWheelRewardData>& segments);
[[nodiscard]] nlohmann::ordered_json ToJson(const LuckyWheels& wheels);

}  // namespace LuckyWheelJson
