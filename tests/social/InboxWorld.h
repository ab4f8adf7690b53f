#pragma once
// The inbox's world: "me" signed in with my socket connected and the notification events
// subscribed (SocialWorld), the cosmetics, and helpers that leave friend requests and party
// invitations on the server for me before the inbox opens or while it is open.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/core/ServiceLocator.h"
#include "party/PartyInviteData.h"
#include "party/PartyInvitationPayload.h"
#include "social/Popup_Notifications.h"
#include "tests/social/SocialWorld.h"
#include "tests/support/CosmeticServices.h"
#include "tests/support/SceneTaps.h"
#include "tests/support/TestServerRelay.h"

struct InboxWorld : SocialWorld {
    InboxWorld() {
        RegisterCosmeticServices(driver);
        ServiceLocator::Register(client->broker);
    }

    // `from` asks me to be friends.
    void Request(const std::string& from) { server.World().SetFriends(me, from, 2, 1); }

    // An invitation of `sender` into `partyId` for `arena`, carrying `carried` as the inviter's
    // profile (the sender's own by default), stored for me; pushed to my socket when `live`.
    std::string Invite(const std::string& sender, const std::string& partyId, const std::string& arena,
                       std::optional<NakamaUserData> carried = std::nullopt, bool live = false) {
        const NakamaUserData profile = carried ? *carried : NakamaUserData(sender, sender, sender, "Avatar_1", 4);
        Notification note;
        note.code = PartyInvitationPayload::kPartyInvitationCode;
        note.senderId = sender;
        note.subject = "party";
        note.content = nlohmann::ordered_json(PartyInviteData(me, partyId, arena, profile)).dump();
        note.persistent = true;
        note.createTime = std::chrono::system_clock::now();
        if (live) return TestServerRelay::Deliver(server, realtime, me, note);
        TestNotification stored;
        stored.userId = me;
        stored.code = note.code;
        stored.senderId = sender;
        stored.subject = note.subject;
        stored.content = note.content;
        stored.createTime = note.createTime;
        return server.World().AddNotification(stored);
    }
    bool Stored(const std::string& notificationId) {
        for (const auto& n : server.World().NotificationsOf(me)) {
            if (n.id == notificationId) return true;
        }
        return false;
    }

    // Opens the inbox and waits until it shows its content and `requests` request rows.
    Popup_Notifications& Open(size_t requests = 0, std::function<void()> onClose = {}) {
        auto& dialog = driver.OpenDialog<Popup_Notifications>();
        dialog.Setup(std::move(onClose));
        auto ref = WeakRef(&dialog);
        EXPECT_TRUE(RunUntil([&] {
            return ref && ref->contentObject->ActiveSelf() && ref->friendRequestItemPresenterDictionary.size() == requests;
        }));
        Settle();
        return dialog;
    }
    static bool Shown(const WeakRef<GameObject>& object) { return object && object->ActiveSelf(); }
    // The rows of a list from the top, by the id they were recorded under.
    template <typename Row>
    static std::vector<std::string> Order(const std::map<std::string, WeakRef<Row>>& rows, GameObject* parent) {
        std::vector<std::string> ids;
        for (size_t i = 0; parent && i < parent->ChildCount(); ++i) {
            auto* child = parent->GetChild(i);
            if (child->IsDestroying()) continue;
            for (const auto& [id, row] : rows) {
                if (row && &row->GetGameObject() == child) ids.push_back(id);
            }
        }
        return ids;
    }
    // A row's button as a press on it would run it; false when it is gone.
    bool Press(const WeakRef<Button>& button) {
        if (!button) return false;
        button->onClick.Invoke();
        driver.Frames(1);
        return true;
    }
};
