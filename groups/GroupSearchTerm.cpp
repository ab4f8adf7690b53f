/*
 * Sorts a typed term as empty, too long or searchable, then turns either refusal into a log line
 * and a short popup; a searchable result passes through the refusal step untouched.
 */
#include "groups/GroupSearchTerm.h"

#include "engine/render/Utf8.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/dialogs/Popup_SmoothMessage.h"

GroupSearchTermCheck GroupSearchTerm::Check(std::string_view term) {
    if (term.empty()) return GroupSearchTermCheck::Empty;
    // Decoded characters are counted, not bytes: 15 Persian letters take 30 bytes in UTF-8 and
    // still pass.
    if (utf8::Decode(term).size() > kMaxLength) return GroupSearchTermCheck::TooLong;
    return GroupSearchTermCheck::Search;
}

void GroupSearchTerm::ShowRefusal(GroupSearchTermCheck check) {
    if (check == GroupSearchTermCheck::Search) return;
    GlobalLogger::Log(check == GroupSearchTermCheck::Empty ? "GroupSearch: refused an empty term"
                                                           : "GroupSearch: refused a term over 15 characters");
    auto* coordinator = ClientCoordinator::Instance();
    // Without a coordinator or an opened popup, the refusal is only logged.
    if (auto* message = coordinator ? coordinator->OpenPopup<Popup_SmoothMessage>(true) : nullptr) {
        message->Setup(check == GroupSearchTermCheck::Empty ? kEmptyMessage : kTooLongMessage);
    }
}
