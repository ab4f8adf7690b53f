#pragma once
// The group chat's world for scene tests and the gallery, on the scene's own driver: the test
// server with the social and group procedures, "me" signed in with the socket connected and the
// channel events raised on the registered broker, a group of four with me as its owner, and
// messages put in its history or heard live as the server would post them.
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/analytics/BIManager.h"
#include "framework/core/EventBroker.h"
#include "framework/core/ServiceLocator.h"
#include "groups/GroupChatPresenter.h"
#include "groups/GroupJoinRequestData.h"
#include "groups/GroupPartyInviteData.h"
#include "social/ChatEnvelope.h"
#include "tests/party/PartyTestWorld.h"
#include "tests/support/CosmeticServices.h"
#include "tests/support/SceneDriver.h"
#include "tests/support/TestServerGroupChat.h"
#include "tests/support/TestServerSocial.h"
#include "tests/support/TestServerTokens.h"

struct GroupChatWorld : WeakReferable {
    explicit GroupChatWorld(SceneDriver& driver, int32_t myState = 0) : driver(driver) {
        party.InstallRpcs();
        social.InstallRpcs();
        groupChat.InstallRpcs();
        RegisterCosmeticServices(driver);
        ServiceLocator::Register(broker);
        ServiceLocator::Register(std::make_shared<BIManager>(Market::Myket, false));
        auto facade = std::make_shared<NakamaManager>();
        facade->eventBroker = broker;
        ServiceLocator::Register(facade);
        client = ConnectPartyClient(driver.Loop(), server, realtime, "me", facade);
        nakama = client->nakama;
        me = client->userId;
        nakama->InitializeChatChannelEvents();
        nakama->selfNakamaUserData->Level = 12;
        nakama->selfNakamaUserData->DisplayName = "سارا";
        server.World().EditAccount(me, [](TestAccount& account) { account.displayName = "سارا"; });
        nakama->Wallet->Coins = 4000;
        nakama->Wallet->Gems = 60;
        deputy = Player("نازنین", 1);
        member = Player("کیان", 2);
        asker = Player("هستی", 3);
        TestGroup fixture;
        fixture.name = "شیرهای پارس";
        fixture.maxCount = NakamaManager::DefaultGroupSize;
        fixture.members = {{me, myState}, {deputy, 1}, {member, 2}, {asker, 3}};
        if (myState != 0) fixture.members.emplace_back(Player("سامان", 0), 0);
        groupId = server.World().AddGroup(fixture);
        ApiGroup record;
        record.id = groupId;
        record.name = fixture.name;
        record.edgeCount = 3;
        record.maxCount = fixture.maxCount;
        nakama->group = record;
        channelId = "3." + groupId + "..";
    }
    ~GroupChatWorld() { nakama->Shutdown(); }
    GroupChatWorld(const GroupChatWorld&) = delete;
    GroupChatWorld& operator=(const GroupChatWorld&) = delete;

    // A player with a profile (level 9, the default avatar); their user id.
    std::string Player(const std::string& displayName, int32_t) {
        TestAccount account;
        account.username = "p" + std::to_string(++players);
        account.displayName = displayName;
        account.avatarUrl = "cosmetic_avatar_default";
        account.metadata = R"({"level":9})";
        return server.World().AddAccount(account);
    }

    // A message of the group's channel as the server keeps it.
    ChannelMessage Message(const std::string& sender, std::string content, int32_t code = 0) {
        ChannelMessage message;
        message.channelId = channelId;
        message.messageId = detail::NewUuid();
        message.code = code;
        message.senderId = sender;
        message.content = std::move(content);
        message.createTime = message.updateTime = TestServerWorld::Now() + std::chrono::seconds(++stamps);
        message.persistent = true;
        message.groupId = groupId;
        return message;
    }
    static std::string Text(const std::string& text) { return ChatEnvelope::OfText(text).ToJson(); }
    static std::string Sticker(const std::string& name) { return ChatEnvelope::OfSticker(StickerChatDataType(name)).ToJson(); }
    std::string Invite(const std::string& sender, PartyStatusEnum status, const std::string& arena = "4_8_2") {
        NakamaUserData profile(sender, "leader", "نازنین", "cosmetic_avatar_default", 14);
        GroupPartyInviteData invite(status, "party-1", arena, profile);
        return ChatEnvelope{GroupPartyInviteData::kTypeName, nlohmann::ordered_json(invite).dump()}.ToJson();
    }
    std::string Request(const std::string& named) {
        NakamaUserData profile(named, "asker", "هستی", "cosmetic_avatar_default", 7);
        return ChatEnvelope{GroupJoinRequestData::kTypeName, nlohmann::ordered_json(GroupJoinRequestData(profile, named)).dump()}
            .ToJson();
    }
    // Into the history; the message.
    ChannelMessage Keep(ChannelMessage message) {
        server.World().AddChannelMessage(message);
        return message;
    }
    // Heard live by the channel's members.
    void Post(const ChannelMessage& message) {
        if (message.code == 0) server.World().AddChannelMessage(message);
        server.ChannelMessagePosted(message);
    }

    bool RunUntil(const std::function<bool()>& done, int frames = 20000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            driver.Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return done();
    }
    // The chat set up on `parent` (a new stage when none); waits for it to show what it fetched.
    GroupChatPresenter& OpenChat(GameObject* parent = nullptr) {
        auto* copy = driver.Catalogue().Instantiate(GroupChatPresenter::kTemplateKey, parent ? parent : &driver.Stage());
        auto* view = copy->GetComponent<GroupChatPresenter>();
        view->Setup();
        RunUntil([&] { return view->isSetupDone; });
        driver.Step(0.5);
        return *view;
    }

    SceneDriver& driver;
    TestServer server;
    TestServerRealtime realtime{server};
    TestServerMatches matches{server, realtime};
    TestServerParty party{server, realtime, matches};
    TestServerSocial social{server, realtime};
    TestServerGroupChat groupChat{server};
    std::shared_ptr<EventBroker> broker = std::make_shared<EventBroker>();
    std::unique_ptr<PartyTestClient> client;
    std::shared_ptr<NakamaManager> nakama;
    std::string me, deputy, member, asker, groupId, channelId;
    int players = 0;
    int stamps = 0;
};
