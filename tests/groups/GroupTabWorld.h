#pragma once
// The group tab's world for scene tests and the gallery: the group chat's world (me signed in,
// my group of four) with the progression path registered, groups listed by the server made to
// measure, and the tab, its no-group section or the search dialog opened on the scene.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "groups/GroupSearchItem.h"
#include "progression/ProgressionManager.h"
#include "tests/groups/GroupChatWorld.h"

struct GroupTabWorld : GroupChatWorld {
    struct Options {
        bool inGroup = true;
        bool unlocked = true;  // the progression path has unlocked groups
    };

    GroupTabWorld(SceneDriver& driver, Options options) : GroupChatWorld(driver) {
        progression = std::make_shared<ProgressionManager>(std::vector<Progression>{});
        if (options.unlocked) Unlock();
        ServiceLocator::Register(progression);
        if (!options.inGroup) LeaveMyGroup();
    }

    void Unlock() { progression->currentlyUnlocked.push_back(UnlockableSectionName::Group); }

    // The fixture group gone, on the server and in the facade.
    void LeaveMyGroup() {
        server.World().With([&](TestServerWorld::Data& data) { data.groups.erase(groupId); });
        nakama->group.reset();
        nakama->groupChatChannel.reset();
    }

    // A group of `members` players (the fixture's accounts reused) out of `maxCount`.
    ApiGroup AddGroup(const std::string& name, int members, int avatar = 3, int maxCount = 30) {
        TestGroup group;
        group.name = name;
        group.maxCount = maxCount;
        group.open = true;
        group.avatarUrl = std::to_string(avatar);
        for (int i = 0; i < members; ++i) group.members.emplace_back(Member(i), i == 0 ? 0 : 2);
        ApiGroup record;
        record.id = server.World().AddGroup(group);
        record.name = name;
        record.avatarUrl = group.avatarUrl;
        record.edgeCount = members;
        record.maxCount = maxCount;
        return record;
    }

    // The rows under `content` that are not going, in order.
    static std::vector<GroupSearchItem*> Rows(const GameObject* content) {
        std::vector<GroupSearchItem*> rows;
        if (!content) return rows;
        for (size_t i = 0; i < content->ChildCount(); ++i) {
            auto* child = content->GetChild(i);
            if (auto* row = child->GetComponent<GroupSearchItem>(); row && !child->IsDestroying()) rows.push_back(row);
        }
        return rows;
    }
    static std::vector<std::string> Names(const GameObject* content) {
        std::vector<std::string> names;
        for (auto* row : Rows(content)) names.push_back(row->group.name);
        return names;
    }
    // The group listings the server has answered.
    size_t Listings() const {
        size_t count = 0;
        for (const auto& call : server.Calls()) count += call.transport == "http" && call.kind == "GET /v2/group";
        return count;
    }

    std::shared_ptr<ProgressionManager> progression;

private:
    std::string Member(int index) {
        while (static_cast<int>(accounts.size()) <= index) accounts.push_back(Player("عضو " + std::to_string(accounts.size()), 2));
        return accounts[static_cast<size_t>(index)];
    }
    std::vector<std::string> accounts;
};
