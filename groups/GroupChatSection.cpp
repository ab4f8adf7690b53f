/*
 * Ties the header and the chat of the player's group to the broker's channel messages. Setup adds
 * the listener, then fills both children from the group held by NakamaManager. Afterwards each
 * message with a group id starts a task that awaits the manager, records the message as last seen
 * and, for a membership code, fills the header again. The listening flag pairs adding with
 * removing, so ClearData followed by destruction takes the listener off once.
 */
#include "groups/GroupChatSection.h"

#include <charconv>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "framework/core/EventBroker.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/EditorFields.h"
#include "groups/GroupChatInformationPresenter.h"
#include "groups/GroupChatPresenter.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"
#include "server/NakamaManager.h"
#include "social/ChatEnvelope.h"

namespace {

// The group keeps its picture's index as decimal text; 0 when it holds none.
int AvatarIndex(const std::string& text) {
    int value = 0;
    // The number has to fill the whole text: "12" gives 12, while "12a" stops at the letter and
    // gives 0, as does an empty text.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        GlobalLogger::LogWarning("GroupChatSection: the group's picture \"" + text + "\" is no number");
        return 0;
    }
    return value;
}

std::string GroupJson(const std::optional<ApiGroup>& group) {
    if (!group) return "null";
    return nlohmann::ordered_json{{"id", group->id},
                                  {"name", group->name},
                                  {"description", group->description},
                                  {"lang_tag", group->langTag},
                                  {"avatar_url", group->avatarUrl},
                                  {"open", group->open},
                                  {"edge_count", group->edgeCount},
                                  {"max_count", group->maxCount}}
        .dump();
}

}  // namespace

void GroupChatSection::OnCreated() {
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    eventBroker = ServiceLocator::TryFind<EventBroker>();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"groupChatInformationPresenter", groupChatInformationPresenter.Get() != nullptr},
                                     {"groupChatPresenter", groupChatPresenter.Get() != nullptr}});
#endif
}

void GroupChatSection::OnDestroyed() { StopListening(); }

void GroupChatSection::StopListening() {
    if (listening && eventBroker) eventBroker->SocketOnReceivedChannelMessage.Remove(*this, &GroupChatSection::ReceivedMessage);
    listening = false;
}

void GroupChatSection::Setup() {
    if (eventBroker) {
        eventBroker->SocketOnReceivedChannelMessage.Add(*this, &GroupChatSection::ReceivedMessage);
        listening = true;
    }
    // One arm is a temporary, so the expression yields a value whose life the reference extends to
    // the end of Setup; a missing manager reads as no group.
    const auto& group = nakamaManager ? nakamaManager->group : std::optional<ApiGroup>{};
    GlobalLogger::Log("GroupChatSection : " + GroupJson(group));
    if (!group) throw std::logic_error(kNoGroupError);
    if (auto* header = groupChatInformationPresenter.Get()) {
        header->Setup(GroupChatInformationData(AvatarIndex(group->avatarUrl), group->name));
    }
    if (auto* chat = groupChatPresenter.Get()) chat->Setup();
}

void GroupChatSection::ClearData() {
    if (auto* header = groupChatInformationPresenter.Get()) header->ClearData();
    if (auto* chat = groupChatPresenter.Get()) chat->ClearData();
    StopListening();
}

void GroupChatSection::ReceivedMessage(const ChannelMessage& message) {
    if (message.groupId.empty()) return;
    // The task can outlive this call, so it takes a copy of the message and only a weak reference
    // to the section.
    FireAndForget(StartTask([self = WeakRef(this), message] { return HandleMessage(self, message); }));
}

Task<void> GroupChatSection::HandleMessage(WeakRef<GroupChatSection> self, ChannelMessage message) {
    // This shared pointer keeps the manager alive through the await, even if the section goes
    // meanwhile.
    auto nakama = self->nakamaManager;
    if (!nakama) co_return;
    auto reloading = nakama->HasGroup();
    (void)co_await std::move(reloading);
    // The section may have been destroyed during the await; the message is then not recorded.
    if (!self) co_return;
    nakama->LastSeenGroupChatChannelMessageId(message.messageId);
    // The range test counts every code from JoinedGroup to DemotedInGroup as membership, so the
    // enum must keep those values together.
    const bool membership = message.code >= static_cast<int32_t>(ChatChannelCodeEnum::JoinedGroup) &&
                            message.code <= static_cast<int32_t>(ChatChannelCodeEnum::DemotedInGroup);
    // The group is read after the await and may be empty by then, hence the test before it is
    // dereferenced.
    if (!membership || !nakama->group) co_return;
    if (auto* header = self->groupChatInformationPresenter.Get()) {
        header->Setup(GroupChatInformationData(AvatarIndex(nakama->group->avatarUrl), nakama->group->name));
    }
}
