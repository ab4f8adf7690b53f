#pragma once
// Reading the server's answers to the free daily coins' claim, a gift code's redemption and the
// tutorial-video reward's table. Each is outside input: a member of the wrong type makes the
// whole answer an error (logged), never a half-read value.
#include <string_view>

#include "rewards/DailyCoinClaim.h"
#include "rewards/GiftCodeRedemption.h"
#include "rewards/VideoTutorialRewardData.h"
#include "sdk/nakama/NakamaResult.h"

// The message of a granted claim: a JSON object; missing members keep their defaults.
[[nodiscard]] NakamaResult<DailyCoinClaim> ReadDailyCoinClaim(std::string_view message);
// The whole reply payload. "status" true: "message" is the reward list itself or a text holding
// it; a JSON null (or the text "null") is no list, (false, 200, none); no message or one that
// is no list is an error. Any other reply: (false, "code" or 404, none).
[[nodiscard]] NakamaResult<GiftCodeRedemption> ReadGiftCodeReply(std::string_view payload);
// The configuration call's reply; a missing list is empty.
[[nodiscard]] NakamaResult<VideoTutorialRewardData> ReadVideoTutorialRewardData(std::string_view text);
