#pragma once
// The group inspector's world for scene tests and the gallery: the group chat's world (me the
// owner of a group of four) with groups of players who have earned coins, and the inspector
// opened on one of them.
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Text.h"
#include "groups/Popup_InspectGroup.h"
#include "tests/groups/GroupChatWorld.h"

struct GroupInspectorWorld : GroupChatWorld {
    explicit GroupInspectorWorld(SceneDriver& driver, int32_t myState = 0) : GroupChatWorld(driver, myState) {}

    // A player who has earned `coins`; their user id.
    std::string Earner(const std::string& displayName, int32_t coins, bool online = false) {
        TestAccount account;
        account.username = "e" + std::to_string(++players);
        account.displayName = displayName;
        account.avatarUrl = "cosmetic_avatar_default";
        account.metadata = R"({"level":9,"total_earned_coins":)" + std::to_string(coins) + "}";
        account.online = online;
        return server.World().AddAccount(account);
    }

    // A group on the server with these members (user id, state) in joining order; its record
    // as the inspector gets it, counting the members who are no join requests.
    ApiGroup Group(const std::string& name, bool open, std::vector<std::pair<std::string, int32_t>> members,
                   int32_t maxCount = NakamaManager::DefaultGroupSize) {
        TestGroup fixture;
        fixture.name = name;
        fixture.description = "هر شب ساعت نه با هم بازی می‌کنیم. بازیکن فعال و خوش‌اخلاق می‌خواهیم!";
        fixture.langTag = "7";
        fixture.avatarUrl = "14";
        fixture.open = open;
        fixture.maxCount = maxCount;
        fixture.members = std::move(members);
        ApiGroup record;
        record.id = server.World().AddGroup(fixture);
        record.name = fixture.name;
        record.description = fixture.description;
        record.langTag = fixture.langTag;
        record.avatarUrl = fixture.avatarUrl;
        record.open = open;
        record.maxCount = maxCount;
        for (const auto& [id, state] : fixture.members) record.edgeCount += state < 3;
        return record;
    }

    // Me in no group: out of the chat's group on the server too.
    void Groupless() {
        nakama->group.reset();
        server.World().With([&](auto& data) {
            auto& members = data.groups.at(groupId).members;
            std::erase_if(members, [&](const auto& member) { return member.first == me; });
        });
    }

    // Opens the inspector on `group`, waits until it shows the members or says they failed.
    Popup_InspectGroup& Inspect(const ApiGroup& group) {
        auto& dialog = driver.OpenDialog<Popup_InspectGroup>();
        dialog.Setup(group);
        auto ref = WeakRef(&dialog);
        RunUntil([&] { return !ref || ref->contentObject->ActiveSelf() || ref->loadFailedText->GetGameObject().ActiveSelf(); });
        driver.Step(0.6);
        return dialog;
    }
};
