#pragma once
// Channel messages of the group chat read into bubble items.
//
// A player's message (code 0, and a rewrite, code 1) carries the chat envelope: "String" text
// (prepared for right-to-left display here), "StickerChatDataType", "GroupPartyInviteData" or
// "GroupJoinRequestData"; any other type, content that is no envelope, or a payload that does
// not read gives no item. The server's membership messages (codes 3 to 7 and 9) become alerts
// without reading their content; removals (2), bans (8) and unknown codes give no item.
#include <optional>

#include "groups/GroupChatMessageItemData.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"

// The item of a message by its code as a history page shows it: codes 1, 2 and 8 give none.
[[nodiscard]] std::optional<GroupChatMessageItemData> DecodeGroupChatMessage(const ChannelMessage& message);
// The item of a message's envelope, whatever its code.
[[nodiscard]] std::optional<GroupChatMessageItemData> DecodeGroupChatEnvelope(const ChannelMessage& message);
