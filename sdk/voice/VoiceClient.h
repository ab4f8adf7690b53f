#pragma once
// The push-to-talk voice service as the match uses it: a connection to the voice server, one
// room per match with an actor number per client, a microphone recorder that transmits while
// enabled, and a speaker per remote actor. The desktop stand-in opens no connection: it records
// what it would transmit (the spans the recorder was on) and plays only frames handed to it as
// received, each speaker muted or not on its own.
#include <functional>
#include <map>
#include <string>
#include <vector>

struct VoiceServerSettings {
    std::string server;
    int port = 5055;
    bool useNameServer = false;
    int protocol = 0;
    bool enableProtocolFallback = false;
    bool enableLobbyStatistics = false;
};

class VoiceClient {
public:
    enum class State { Disconnected, ConnectedToMaster, Joined };
    struct Span {
        double from = 0, to = -1;  // to < 0: still transmitting
    };
    struct Speaker {
        bool muted = false;
        std::vector<std::string> played;  // the frames it played, in order
    };

    void Connect(const VoiceServerSettings& settings);
    void Disconnect();
    [[nodiscard]] bool IsConnected() const { return state != State::Disconnected; }
    [[nodiscard]] bool IsConnectedToMaster() const { return state == State::ConnectedToMaster; }
    [[nodiscard]] bool InRoom() const { return state == State::Joined; }
    // Joins the room, creating it when missing; the stand-in joins at once as actor 1.
    void OpJoinOrCreateRoom(const std::string& name, int maxPlayers);
    void OpLeaveRoom();
    void OpRejoinRoom(const std::string& name);
    [[nodiscard]] int LocalActorNumber() const { return InRoom() ? localActor : -1; }

    // The recorder: on while transmitting. `now` is the caller's clock, for the record.
    void SetTransmit(bool on, double now);
    [[nodiscard]] bool Transmitting() const { return transmitting; }
    [[nodiscard]] const std::vector<Span>& Transmitted() const { return spans; }

    // A frame from a remote actor: its speaker is linked on the first one, then plays it unless
    // muted.
    void Receive(int actor, const std::string& frame);
    void SetMuted(int actor, bool muted);
    [[nodiscard]] const std::map<int, Speaker>& Speakers() const { return speakers; }
    std::function<void(int actor)> onSpeakerLinked;

    [[nodiscard]] const std::vector<std::string>& JoinRequests() const { return joinRequests; }
    [[nodiscard]] const VoiceServerSettings& Settings() const { return settings; }

private:
    VoiceServerSettings settings;
    State state = State::Disconnected;
    std::string room;
    int localActor = 1;
    bool transmitting = false;
    std::vector<Span> spans;
    std::map<int, Speaker> speakers;
    std::vector<std::string> joinRequests;
};
