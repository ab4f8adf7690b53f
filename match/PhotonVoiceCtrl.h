#pragma once
// The push-to-talk voice client of a match: joins the match's voice room, transmits while the
// talk button is held (and the player has allowed the microphone), keeps transmitting for a
// second after the button is let go, and mutes the seats the player bar asks it to.
#include <cstdint>
#include <memory>
#include <string>

#include "board/PlayerID.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/WeakRef.h"
#include "sdk/voice/VoiceClient.h"

class PermissionCtrl;

class PhotonVoiceCtrl : public Component {
public:
    static constexpr const char* kTemplateKey = "PhotonVoiceCtrl";
    static constexpr double kStopDelaySeconds = 1;

    VoiceServerSettings appSettings;  // the built-in defaults until Setup
    WeakRef<PermissionCtrl> permissionCtrl;
    std::string RoomName;
    PlayerID selfID = PlayerID::Player_Unspecified;
    int playerNumber = -1;
    bool isVoiceEnable = false;

    PhotonVoiceCtrl();

    void Setup(PlayerID self, int players, std::string roomName);
    void EnableVoice();
    void DisableVoice();
    void SetMuteOtherByPlayerID(PlayerID seat, bool muted);
    [[nodiscard]] bool IsConnected() const { return client && client->IsConnected(); }
    [[nodiscard]] bool IsOk() const { return client && client->InRoom(); }
    // Application pause: leaves and disconnects; resume rejoins the room.
    void OnApplicationPause(bool paused);

    [[nodiscard]] VoiceClient& Client() { return *client; }

    // The voice object: the permission check beside the client.
    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    void JoinOrCreateRoom(const std::string& name);
    void OnJoinedRoom();
    void SetMuteOtherByPhotonPlayerID(int actor, bool muted);
    void OnSpeakerLinked(int actor);
    // The recorder transmits only once the player has allowed the microphone.
    [[nodiscard]] bool RecorderEnabled() const;
    [[nodiscard]] double Now() const;

    std::unique_ptr<VoiceClient> client = std::make_unique<VoiceClient>();
    EventSubscription pauseSubscription;
    uint64_t releases = 0;  // counts DisableVoice calls; the pending stop names its own
};
