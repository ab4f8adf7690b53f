// The profile's group block: the shown player's group (picture, name, role) and, when the viewer
// is in the same group and outranks the player, the actions over the player.
#include <charconv>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/analytics/BIManager.h"
#include "framework/assets/AssetLoader.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/extensions/GameExtensionsNames.h"
#include "framework/extensions/GameExtensionsText.h"
#include "groups/GroupAvatarEnum.h"
#include "server/NakamaManager.h"
#include "social/Popup_InspectProfile.h"

namespace {

using Json = nlohmann::json;
using Handler = void (Popup_InspectProfile::*)();

constexpr const char* kNoGroupText = "عضو هیچ اتحادی نیست!";
// "نمی‌تواند" with its zero-width non-joiner.
constexpr const char* kAdminLimitFormat = " اتحاد شما نمی\u200Cتواند بیشتر {0} از معاون داشته باشد";

// A slot left empty in the editor or an object already destroyed makes this a no-op, as in the
// helpers below, so a layout without one of the parts still gets the rest of its set-up.
void Show(const WeakRef<GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

void ShowRect(const WeakRef<RectTransform>& rect) {
    if (auto* r = rect.Get()) r->GetGameObject().SetActive(true);
}

void SetText(const WeakRef<Text>& text, std::string value) {
    if (auto* t = text.Get()) t->text = std::move(value);
}

// Adds to the current position rather than setting a fixed one, so two calls move twice: y = -200
// with an offset of 120 becomes -80, then 40. SetupGroup guards against that within a run. The
// default offset of 0 leaves the rect in place.
void MoveUp(const WeakRef<RectTransform>& rect, float offset) {
    if (auto* r = rect.Get()) {
        Vector2 position = r->AnchoredPosition();
        position.y += offset;
        r->SetAnchoredPosition(position);
    }
}

// An integer field that the server may send as a number or as decimal text; `fallback` when it
// is missing or empty. Anything else is an error.
int32_t IntegerField(const Json& object, const char* key, const char* fallback) {
    // The fallback goes through the same parser as a received text, so it has to be plain decimal
    // digits itself.
    std::string text = fallback;
    if (object.is_object() && object.contains(key)) {
        const Json& value = object.at(key);
        if (value.is_number_integer()) return value.get<int32_t>();
        // A null, a boolean, a fraction or a nested value ends here; only a missing key or an
        // empty text counts as "not set".
        if (!value.is_string()) throw std::runtime_error(std::string("\"") + key + "\" is no integer");
        // An empty text is a value never written: the default.
        if (!value.get<std::string>().empty()) text = value.get<std::string>();
    }
    int32_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars stops at the first character it can't use, so the end check is what rejects "7a";
    // a leading blank or a number too large for 32 bits is caught by the error code.
    if (error != std::errc{} || end != text.data() + text.size()) {
        throw std::runtime_error(std::string("\"") + key + "\" is no integer: " + text);
    }
    return parsed;
}

// Unlike IntegerField it never throws for a missing field or a wrong type: both come back as an
// empty text, which SetupGroup reads as "no group" when the field is the id.
std::string TextField(const Json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object.at(key).is_string()) return {};
    return object.at(key).get<std::string>();
}

// What the block offers a viewer of rank `viewer` over a player of rank `viewed`.
enum class RowLook { Untouched, Hidden, PromoteKick, DemoteKick, KickOnly };

// Equal ranks give Hidden, so players looking at their own profile get no actions over themselves.
// An admin over a member gives KickOnly, a super admin over an admin gives DemoteKick. Untouched
// is left for a viewed rank that matches none of the named ones, which can happen because the rank
// is cast from a number the server sent.
RowLook LookFor(GroupMemberStatus viewer, GroupMemberStatus viewed) {
    using S = GroupMemberStatus;
    if (viewer == S::SuperAdmin) {
        if (viewed == S::Member) return RowLook::PromoteKick;
        if (viewed == S::Admin) return RowLook::DemoteKick;
        if (viewed == S::SuperAdmin) return RowLook::Hidden;
        return RowLook::Untouched;
    }
    if (viewer == S::Admin) {
        if (viewed == S::Member) return RowLook::KickOnly;
        if (viewed == S::SuperAdmin || viewed == S::Admin) return RowLook::Hidden;
        return RowLook::Untouched;
    }
    return RowLook::Hidden;
}

void Bind(const WeakRef<Button>& button, Popup_InspectProfile& dialog, Handler handler) {
    auto* b = button.Get();
    if (!b) return;
    // Clearing first keeps one handler per button; a second binding would otherwise run the action
    // twice for one press. The button's active flag isn't changed here.
    b->onClick.RemoveAllListeners();
    // The listener holds the dialog weakly, so a press arriving after the dialog is gone does
    // nothing.
    b->onClick.AddListener([self = WeakRef(&dialog), handler] {
        if (auto* d = self.Get()) (d->*handler)();
    });
}

void Hide(const WeakRef<Button>& button) {
    if (auto* b = button.Get()) {
        b->onClick.RemoveAllListeners();
        b->GetGameObject().SetActive(false);
    }
}

void ShowSmoothMessage(const std::string& text) {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return;
    if (auto* message = coordinator->OpenPopup<Popup_SmoothMessage>(true)) message->Setup(GameExtensions::ToFixFarsi(text));
}

// The shown profile's id, else the one the dialog was opened with.
std::string ViewedId(const Popup_InspectProfile& dialog) {
    // The id of the loaded profile comes first; the opening id serves while no profile is there or
    // it carries no id.
    if (dialog.nakamaUserData && dialog.nakamaUserData->UserID) return *dialog.nakamaUserData->UserID;
    return dialog.userID;
}

}  // namespace

// Runs in stages that each may end it: ask for the group, read the answer, fill picture, name and
// role, then compare the viewer's group and rank to decide on the action row. A malformed number
// in the answer throws out of the task to whoever awaits it.
Task<void> Popup_InspectProfile::SetupGroup() {
    auto self = WeakRef(this);
    auto nakama = nakamaManager;
    const std::string viewedId = ViewedId(*this);
    const auto hideRow = [this] {
        Show(groupActionBackgroundObject, false);
        Show(groupActionsObject, false);
    };
    // Lives in the coroutine's frame, so the reference captured below stays valid across the
    // awaits. It limits the move to one per run of SetupGroup.
    bool shifted = false;
    const auto shift = [this, &shifted] {
        if (shifted) return;
        shifted = true;
        MoveUp(groupInformationRect, groupInformationOffset);
        MoveUp(cosmeticAndStatsRect, cosmeticAndStatsOffset);
    };
    // For an answer that says there is a group but can't be read as one: no JSON object, or a
    // group without an id.
    const auto noGroupLook = [&] {
        hideRow();
        SetText(groupNameText, GameExtensions::ToFixFarsi(kNoGroupText));
        SetText(groupRoleText, "");
        ShowRect(groupInformationRect);
        shift();
    };

    GlobalLogger::Log("SetupGroup UserHasAnyGroup UserID : " + viewedId);
    std::pair<bool, std::optional<std::string>> answer{false, std::nullopt};
    if (nakama) {
        auto asking = nakama->UserHasAnyGroup(viewedId);
        answer = co_await std::move(asking);
        // The dialog may have been destroyed during the wait; touching any member before this
        // check would use a dead object. The same check follows the second await.
        if (!self) co_return;
    }
    const auto& [hasGroup, groupString] = answer;
    GlobalLogger::Log(std::string("SetupGroup hasGroup : ") + (hasGroup ? "True" : "False"));
    GlobalLogger::Log("SetupGroup groupString : " + groupString.value_or(""));
    if (!hasGroup) {
        // The server's own no: the block as laid out, without the row.
        hideRow();
        ShowRect(groupInformationRect);
        shift();
        co_return;
    }

    // With exceptions switched off, broken or empty text yields a discarded value, which is no
    // object and so falls into the branch below.
    const Json parsed = Json::parse(groupString.value_or(""), nullptr, false);
    if (!parsed.is_object()) {
        GlobalLogger::Log("player has no group");
        noGroupLook();
        co_return;
    }
    const Json group = parsed.contains("group") ? parsed.at("group") : Json();
    const std::string groupId = TextField(group, "id");
    if (groupId.empty()) {
        noGroupLook();
        co_return;
    }

    const int32_t avatar = IntegerField(group, "avatar_url", "0");
    const Json state = parsed.contains("state") ? parsed.at("state") : Json();
    const auto viewed = static_cast<GroupMemberStatus>(IntegerField(state, "value", "0"));
    // MAX_PLUS_ONE is itself outside the range. A number beyond it, or a sprite that can't be
    // loaded, leaves the picture already in the image.
    if (avatar >= 0 && avatar < static_cast<int32_t>(GroupAvatarEnum::MAX_PLUS_ONE)) {
        if (auto loader = ServiceLocator::TryFind<AssetLoader>(); loader && groupAvatarImage) {
            if (auto sprite = loader->GetGroupAvatar(static_cast<GroupAvatarEnum>(avatar))) groupAvatarImage->sprite = sprite;
        }
    } else {
        GlobalLogger::LogWarning("SetupGroup: the group's picture " + std::to_string(avatar) + " is none of ours");
    }
    SetText(groupNameText, GameExtensions::ToFixFarsi(TextField(group, "name")));
    SetText(groupRoleText, GameExtensions::ToFixFarsi(GameExtensions::ToStringFarsi(viewed)));

    // A viewer without a group can't act on anyone, so the row goes and the blocks close the gap.
    if (!nakama || !nakama->group) {
        hideRow();
        ShowRect(groupInformationRect);
        shift();
        co_return;
    }
    // Different groups: the row is hidden too, but the blocks keep their laid-out position.
    if (nakama->group->id != groupId) {
        hideRow();
        ShowRect(groupInformationRect);
        co_return;
    }

    // Asked last, since the viewer's rank matters only once both are known to share the group.
    auto reading = nakama->GetSelfGroupMemberStatus();
    const GroupMemberStatus viewer = co_await std::move(reading);
    if (!self) co_return;
    switch (LookFor(viewer, viewed)) {
        // The row stays as it was and no handler is bound.
        case RowLook::Untouched: break;
        case RowLook::Hidden:
            hideRow();
            shift();
            break;
        // Each of the three cases with actions binds what is allowed and hides the rest. The row
        // takes its place in the layout, so nothing is shifted.
        case RowLook::PromoteKick:
            Show(groupActionBackgroundObject, true);
            Show(groupActionsObject, true);
            Bind(promoteActionButton, *this, &Popup_InspectProfile::OnPromoteAction);
            Hide(demoteActionButton);
            Bind(kickActionButton, *this, &Popup_InspectProfile::OnKickAction);
            break;
        case RowLook::DemoteKick:
            Show(groupActionBackgroundObject, true);
            Show(groupActionsObject, true);
            Hide(promoteActionButton);
            Bind(demoteActionButton, *this, &Popup_InspectProfile::OnDemoteAction);
            Bind(kickActionButton, *this, &Popup_InspectProfile::OnKickAction);
            break;
        case RowLook::KickOnly:
            Show(groupActionBackgroundObject, true);
            Show(groupActionsObject, true);
            Hide(promoteActionButton);
            Hide(demoteActionButton);
            Bind(kickActionButton, *this, &Popup_InspectProfile::OnKickAction);
            break;
    }
    ShowRect(groupInformationRect);
}

namespace {

// One action over the shown player: the server's call, then what follows it. An error from the
// server ends it with the dialog left open.
template <typename Call, typename After>
Task<void> RunGroupAction(WeakRef<Popup_InspectProfile> self, std::shared_ptr<NakamaManager> nakama, std::string name,
                          std::string userId, Call call, After after) {
    try {
        if (!nakama) throw std::runtime_error("no game server");
        const bool done = co_await call(*nakama, std::move(userId));
        if (!self) co_return;
        after(*self, done);
    } catch (const TaskCanceledError&) {
        throw;
    } catch (const std::exception& error) {
        GlobalLogger::LogError(name + " failed: " + error.what());
    }
}

}  // namespace

void Popup_InspectProfile::OnPromoteAction() {
    PlayDialogSound("BUTTON");
    GlobalLogger::Log("OnPromoteAction");
    const std::string id = ViewedId(*this);
    FireAndForget(StartTask([self = WeakRef(this), nakama = nakamaManager, id] {
        return RunGroupAction(
            self, nakama, "OnPromoteAction", id,
            [](NakamaManager& n, std::string user) { return n.PromotePlayer(std::move(user)); },
            [](Popup_InspectProfile& dialog, bool promoted) {
                // A refusal is explained by the message about the admin limit; the dialog closes
                // either way.
                if (!promoted) {
                    std::string text = kAdminLimitFormat;
                    // The 3 is the length of "{0}". The format has to keep that placeholder:
                    // without it find returns npos and replace throws.
                    text.replace(text.find("{0}"), 3, std::to_string(NakamaManager::DefaultGroupAdminLimit));
                    ShowSmoothMessage(text);
                }
                dialog.Close();
            });
    }));
}

void Popup_InspectProfile::OnDemoteAction() {
    PlayDialogSound("BUTTON");
    GlobalLogger::Log("OnDemoteAction");
    const std::string id = ViewedId(*this);
    FireAndForget(StartTask([self = WeakRef(this), nakama = nakamaManager, id] {
        return RunGroupAction(
            self, nakama, "OnDemoteAction", id,
            [](NakamaManager& n, std::string user) { return n.DemotePlayer(std::move(user)); },
            [](Popup_InspectProfile& dialog, bool) { dialog.Close(); });
    }));
}

void Popup_InspectProfile::OnKickAction() {
    PlayDialogSound("BUTTON");
    GlobalLogger::Log("OnKickAction");
    const std::string id = ViewedId(*this);
    // Read at the press, before the server is asked, and carried into the follow-up by value; "0"
    // when no profile is loaded.
    const std::string level = std::to_string(nakamaUserData ? nakamaUserData->Level : 0);
    FireAndForget(StartTask([self = WeakRef(this), nakama = nakamaManager, id, level] {
        return RunGroupAction(
            self, nakama, "OnKickAction", id,
            [](NakamaManager& n, std::string user) { return n.KickMember(std::move(user)); },
            [level](Popup_InspectProfile& dialog, bool) {
                // Sent before Close and skipped when no analytics service is registered; a call
                // that throws never gets here.
                if (auto bi = ServiceLocator::TryFind<BIManager>()) bi->GameAnalyticsDesign("Group", "KickFromGroup", "", "", level);
                dialog.Close();
            });
    }));
}
