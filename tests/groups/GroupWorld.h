#pragma once
// The social test world with the group procedures of the socket installed, and groups made on
// the test server with given members.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/social/SocialWorld.h"
#include "tests/support/TestServerGroupChat.h"

struct GroupWorld : SocialWorld {
    GroupWorld() { groupChat.InstallRpcs(); }

    // A group on the server with these (user id, state) members; its record as the client reads it.
    ApiGroup MakeGroup(const std::string& name, std::vector<std::pair<std::string, int32_t>> members, bool open = false) {
        TestGroup group;
        group.name = name;
        group.open = open;
        group.maxCount = NakamaManager::DefaultGroupSize;
        group.members = std::move(members);
        const std::string id = server.World().AddGroup(group);
        ApiGroup record;
        record.id = id;
        record.name = name;
        record.open = open;
        record.edgeCount = static_cast<int32_t>(group.members.size());
        record.maxCount = group.maxCount;
        return record;
    }
    // The states of the group's members on the server, by user id.
    std::map<std::string, int32_t> States(const std::string& groupId) {
        std::map<std::string, int32_t> states;
        if (auto group = server.World().Group(groupId)) {
            for (const auto& [id, state] : group->members) states[id] = state;
        }
        return states;
    }
    // HTTP calls of `method` whose path ends with `tail` (the log names the path as called).
    size_t HttpCalls(const std::string& method, const std::string& tail) const {
        size_t count = 0;
        for (const auto& call : server.Calls()) {
            const auto& kind = call.kind;
            count += call.transport == "http" && kind.rfind(method + " /v2/", 0) == 0 && kind.size() >= tail.size() &&
                     kind.compare(kind.size() - tail.size(), tail.size(), tail) == 0;
        }
        return count;
    }
    size_t Procedures(const std::string& id) const {
        size_t count = 0;
        for (const auto& call : server.CallsOf("rpc")) count += call.body.find(id) != std::string::npos;
        return count;
    }

    TestServerGroupChat groupChat{server};
};
