#pragma once
// The group settings dialogs' world, for their scene tests and the gallery: the group chat's
// world (me signed in, a group of four with me as owner unless told otherwise) with the server's
// prices (creating 5000 coins, renaming 20 gems), the group's picture, province and description
// on the server, a main screen that remembers the tab it was landed on, and the log.
#include <memory>
#include <string>
#include <vector>

#include "engine/Console.h"
#include "framework/core/MainScreenPanel.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/widgets/TemplateBuilders.h"
#include "tests/groups/GroupChatWorld.h"

// The main screen as the coordinator opens it: it remembers the tabs it was landed on.
class GroupDialogsMainScreen final : public MainScreenPanel {
public:
    std::vector<MainScreenTab> landed;
    Task<void> Setup() override { co_return; }
    Task<void> SetupOffline() override { co_return; }
    void LandOn(MainScreenTab tab) override { landed.push_back(tab); }
    void InventorySwitchTabs(InventoryItemType) override {}
    void BackButton() override {}
};

struct GroupDialogsWorld : GroupChatWorld {
    explicit GroupDialogsWorld(SceneDriver& driver, int32_t myState = 0) : GroupChatWorld(driver, myState) {
        nakama->CreateGroupCurrencyData = CurrencyData{CurrencyType::Coin, 5000, std::nullopt};
        nakama->ChangeGroupNameCurrencyData = CurrencyData{CurrencyType::Gem, 20, std::nullopt};
        server.World().With([&](auto& data) {
            auto& group = data.groups[groupId];
            group.description = "هر شب ساعت ۹ مسابقه تیمی داریم. بازیکن فعال می‌خوایم!";
            group.avatarUrl = "14";
            group.langTag = "8";
        });
        nakama->group->avatarUrl = "14";
        nakama->group->langTag = "8";
        nakama->groupChatChannel = Channel{};
        nakama->groupChatChannel->id = channelId;
        nakama->groupChatChannel->groupId = groupId;
    }

    // The wallet on the phone and on the server alike.
    void SetWallet(int32_t coins, int32_t gems) {
        nakama->Wallet->Coins = coins;
        nakama->Wallet->Gems = gems;
        const std::string wallet = nlohmann::json{{"coins", coins}, {"gems", gems}}.dump();
        server.World().EditAccount(me, [&](TestAccount& account) { account.wallet = wallet; });
    }
    // Me out of the fixture group, on the phone and on the server: a player without a group.
    void LeaveFixtureGroup() {
        server.World().With([&](auto& data) {
            auto& members = data.groups[groupId].members;
            std::erase_if(members, [&](const auto& member) { return member.first == me; });
        });
        nakama->group.reset();
    }

    // Another group on the server, of someone else.
    void MakeGroupNamed(const std::string& name) {
        TestGroup other;
        other.name = name;
        other.members = {{Player("رها", 0), 0}};
        server.World().AddGroup(other);
    }

    // The main screen under the dialogs.
    GroupDialogsMainScreen& OpenMainScreen() {
        driver.Catalogue().RegisterTemplate(MainScreenPanel::kTemplateKey, [](GameObject& root) {
            detail::BuildScreenRoot(root);
            root.AddComponent<GroupDialogsMainScreen>();
        });
        auto* panel = driver.Coordinator().OpenPanel<MainScreenPanel>();
        driver.Frames(1);
        return *dynamic_cast<GroupDialogsMainScreen*>(panel);
    }

    // The newest short message's text, empty without one.
    std::string Note() const {
        auto* found = driver.Find("Popup_SmoothMessage(Clone)");
        auto* note = found ? found->GetComponent<Popup_SmoothMessage>() : nullptr;
        return note && note->text ? note->text->text : std::string();
    }
    [[nodiscard]] bool Logged(const std::string& part) const {
        for (const auto& line : console.Lines()) {
            if (line.text.find(part) != std::string::npos) return true;
        }
        return false;
    }
    size_t Procedures(const std::string& id) const {
        size_t count = 0;
        for (const auto& call : server.CallsOf("rpc")) count += call.body.find(id) != std::string::npos;
        return count;
    }
    std::optional<TestGroup> ServerGroup() { return server.World().Group(groupId); }

    ConsoleCapture console;
};
