#pragma once
// The group tab's part for a player with a group: the header with the group's picture, name and
// online members over the group chat. Every group message heard while it is set up is recorded
// as the newest seen; a membership message refreshes the header.
#include <memory>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"

class EventBroker;
class GroupChatInformationPresenter;
class GroupChatPresenter;
class NakamaManager;
struct ChannelMessage;

class GroupChatSection final : public Component {
public:
    static constexpr const char* kTemplateKey = "GroupChatSection";
    static constexpr const char* kNoGroupError = "nakamaManager.group must be not null in chat group section";

    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<EventBroker> eventBroker;

    // Editor-set.
    WeakRef<GroupChatInformationPresenter> groupChatInformationPresenter;
    WeakRef<GroupChatPresenter> groupChatPresenter;

    // Builds header and chat; throws without a group (after the listener is added).
    void Setup();
    void ClearData();
    // The listener of every channel message; not awaited.
    void ReceivedMessage(const ChannelMessage& message);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    [[nodiscard]] static Task<void> HandleMessage(WeakRef<GroupChatSection> self, ChannelMessage message);
    void StopListening();
    bool listening = false;
};
