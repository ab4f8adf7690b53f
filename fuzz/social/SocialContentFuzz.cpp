// Whatever a chat message or a notification carries, the readers end in a value or none: no
// exception escapes and nothing crashes. A text that reads back is written and read again
// unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/announcements/DeveloperAnnouncementRules.h"
#include "framework/core/GlobalLogger.h"
#include "social/ChatEnvelope.h"
#include "social/DirectChatChannelPersistentData.h"
#include "social/PartyInvitationContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GlobalLogger::Level = LogLevel::Disabled;
    const std::string text(reinterpret_cast<const char*>(data), size);

    if (const auto envelope = ChatEnvelope::Parse(text)) {
        if (const auto message = envelope->Text()) {
            const auto again = ChatEnvelope::Parse(ChatEnvelope::OfText(*message).ToJson());
            if (!again || again->Text() != message) std::abort();
        }
        if (const auto sticker = envelope->Sticker()) {
            const auto again = ChatEnvelope::Parse(ChatEnvelope::OfSticker(*sticker).ToJson());
            if (!again || !again->Sticker() || again->Sticker()->stickerName != sticker->stickerName) std::abort();
        }
    }
    (void)ReadPartyInvitation("fuzz", text);
    (void)DeveloperAnnouncementRules::ParseOne(text);

    const auto stored = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!stored.is_discarded()) {
        try {
            (void)stored.get<DirectChatChannelPersistentData>();
        } catch (const nlohmann::json::exception&) {
            // a stored record of the wrong shape is left out by its dictionary
        }
    }
    return 0;
}
