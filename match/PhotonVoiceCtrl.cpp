/*
 * Connects a voice client to the server and tries to join the room from the frame update, so no
 * caller has to wait for the connection. Setup has to come first: it supplies the room name, and
 * joining does nothing while that name is empty. On joining, the client's actor number is filed
 * under the player's seat in the shared seat map, and mute requests by seat are turned into actor
 * numbers through the same map. Callbacks hold weak references, so one that arrives after the
 * component is gone does nothing.
 */
#include "match/PhotonVoiceCtrl.h"

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/MainLoop.h"
#include "engine/Tween.h"
#include "framework/core/EventBroker.h"
#include "framework/core/GlobalLogger.h"
#include "framework/platform/PermissionCtrl.h"
#include "framework/core/ServiceLocator.h"
#include "match/PhotonVoicePlayerStates.h"
#include "server/GameConfigurationManager.h"

PhotonVoiceCtrl::PhotonVoiceCtrl() {
    // The library's defaults until the online-services settings arrive.
    appSettings.server = "127.0.0.1";
    appSettings.port = 5055;
}

void PhotonVoiceCtrl::BuildTemplate(GameObject& root) {
    // The permission check is added first so that the voice component can be wired to it as soon
    // as it exists.
    auto& permission = root.AddComponent<PermissionCtrl>();
    root.AddComponent<PhotonVoiceCtrl>().permissionCtrl = WeakRef(&permission);
}

void PhotonVoiceCtrl::OnCreated() {
    // A component whose reference was not wired looks for the check on its own object. If there is
    // none, RecorderEnabled answers false and EnableVoice never starts transmitting.
    if (!permissionCtrl) permissionCtrl = WeakRef(GetGameObject().GetComponent<PermissionCtrl>());
    pauseSubscription = Application::Shared().pauseChanged.Subscribe([self = WeakRef(this)](bool paused) {
        if (self) self->OnApplicationPause(paused);
    });
}

void PhotonVoiceCtrl::Setup(PlayerID self, int players, std::string roomName) {
    // Without a registered configuration, appSettings keeps the values it already holds and the
    // connection is still attempted with them.
    if (auto config = ServiceLocator::TryFind<GameConfigurationManager>()) {
        const auto& photon = config->PhotonAppSetting;
        appSettings.server = photon.Server;
        appSettings.port = photon.Port;
        appSettings.useNameServer = photon.UseNameServer;
        appSettings.protocol = photon.Protocol;
        appSettings.enableProtocolFallback = photon.EnableProtocolFallback;
        appSettings.enableLobbyStatistics = photon.EnableLobbyStatistics;
    }
    selfID = self;
    playerNumber = players;
    RoomName = std::move(roomName);
    client->Connect(appSettings);
    client->onSpeakerLinked = [self_ = WeakRef(this)](int actor) {
        if (self_) self_->OnSpeakerLinked(actor);
    };
    if (auto broker = ServiceLocator::TryFind<EventBroker>()) {
        broker->SetMuteOtherByPlayerID.Assign(*this, &PhotonVoiceCtrl::SetMuteOtherByPlayerID);
    }
}

void PhotonVoiceCtrl::OnUpdate() {
    // JoinOrCreateRoom returns at once when the client is in the room, so repeating this on each
    // update is cheap, and it joins again if the room is lost while the connection stays up.
    if (client->IsConnectedToMaster()) JoinOrCreateRoom(RoomName);
}

void PhotonVoiceCtrl::JoinOrCreateRoom(const std::string& name) {
    if (client->InRoom() || name.empty()) return;
    client->OpJoinOrCreateRoom(name, playerNumber);
    if (client->InRoom()) OnJoinedRoom();
}

void PhotonVoiceCtrl::OnJoinedRoom() {
    GlobalLogger::Log("PhotonVoiceCtrl : OnJoinedRoom actor : " + std::to_string(client->LocalActorNumber()));
    // Replaces the seat's earlier entry, so an actor number from a previous join does not linger
    // in the map.
    PhotonVoicePlayerStates::AddOrSet(PhotonVoicePlayerStates::playerIdMaps, selfID,
                                      PlayerVoiceData{client->LocalActorNumber(), false});
}

bool PhotonVoiceCtrl::RecorderEnabled() const {
    auto* permission = permissionCtrl.Get();
    return permission && permission->CheckHasPermission();
}

double PhotonVoiceCtrl::Now() const {
    auto* loop = MainLoop::Current();
    return loop ? loop->Time() : 0;
}

void PhotonVoiceCtrl::EnableVoice() {
    // Set before the permission test: a stop still pending from an earlier release then finds the
    // flag true and leaves the transmission running. The flag stays true even when the microphone
    // is refused.
    isVoiceEnable = true;
    JoinOrCreateRoom(RoomName);
    if (!RecorderEnabled()) {
        GlobalLogger::LogWarning("PhotonVoiceCtrl : the microphone is not allowed; nothing is transmitted");
        return;
    }
    client->SetTransmit(true, Now());
}

void PhotonVoiceCtrl::DisableVoice() {
    isVoiceEnable = false;
    // Only the latest release stops: an earlier one's timer, still pending after talking
    // resumed and stopped again, would otherwise cut the new release's second short.
    const uint64_t release = ++releases;
    // The client goes on transmitting until this timer fires. Say one release makes the counter 5
    // and a second, 0.6 s later, makes it 6: the first timer fires at 1.0 s, sees 6 instead of 5
    // and does nothing, and the second stops the transmission at 1.6 s.
    Tween::DelayedCall(this, kStopDelaySeconds, [self = WeakRef(this), release] {
        if (self && !self->isVoiceEnable && self->releases == release) self->client->SetTransmit(false, self->Now());
    });
}

void PhotonVoiceCtrl::SetMuteOtherByPlayerID(PlayerID seat, bool muted) {
    nlohmann::json maps = nlohmann::json::object();
    for (const auto& [s, data] : PhotonVoicePlayerStates::playerIdMaps) {
        maps[std::string(PlayerIDName(s))] = {{"photonPlayerId", data.photonPlayerId}, {"talking", data.talking}};
    }
    // Logged before the lookup, so the known seats appear in the log even when the requested one
    // is missing.
    GlobalLogger::Log("PhotonVoiceCtrl.SetMuteOtherByPlayerID " + std::string(PlayerIDName(seat)) + " " +
                      (muted ? "true" : "false") + " " + maps.dump());
    auto found = PhotonVoicePlayerStates::playerIdMaps.find(seat);
    // A seat with no known actor is left alone. The stored mute flag is not touched on this path
    // either way.
    if (found == PhotonVoicePlayerStates::playerIdMaps.end()) return;
    SetMuteOtherByPhotonPlayerID(found->second.photonPlayerId, muted);
}

void PhotonVoiceCtrl::SetMuteOtherByPhotonPlayerID(int actor, bool muted) { client->SetMuted(actor, muted); }

void PhotonVoiceCtrl::OnSpeakerLinked(int actor) {
    for (const auto& [seat, data] : PhotonVoicePlayerStates::playerIdMaps) {
        // GetValue may reload and save the mute flags, but those live in a different map from the
        // one walked here, so the loop's iterators stay valid.
        if (data.photonPlayerId == actor) SetMuteOtherByPhotonPlayerID(actor, PhotonVoicePlayerStates::GetValue(seat));
    }
}

void PhotonVoiceCtrl::OnApplicationPause(bool paused) {
    if (paused) {
        client->OpLeaveRoom();
        client->Disconnect();
        client->onSpeakerLinked = nullptr;
        return;
    }
    // Pausing cleared this callback, so it is set again before the rejoin, in time for speakers
    // linked by it.
    client->onSpeakerLinked = [self_ = WeakRef(this)](int actor) {
        if (self_) self_->OnSpeakerLinked(actor);
    };
    client->OpRejoinRoom(RoomName);
    if (client->InRoom()) OnJoinedRoom();
}

void PhotonVoiceCtrl::OnDestroyed() {
    pauseSubscription = EventSubscription();
    client->Disconnect();
    client->onSpeakerLinked = nullptr;
    // The broker's handler was bound to this object in Setup and must not outlive it.
    if (auto broker = ServiceLocator::TryFind<EventBroker>()) broker->SetMuteOtherByPlayerID.AssignNone();
}
