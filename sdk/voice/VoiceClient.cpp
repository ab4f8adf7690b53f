/*
 * A small state machine for the connection, with separate records of transmit spans and of frames
 * per speaker. Joining needs a connection first, while the recorder and the speakers work in any
 * state.
 */
#include "sdk/voice/VoiceClient.h"

void VoiceClient::Connect(const VoiceServerSettings& value) {
    settings = value;
    // Connecting again while in a room replaces the settings and keeps the room.
    if (state == State::Disconnected) state = State::ConnectedToMaster;
}

void VoiceClient::Disconnect() {
    // There is no clock here, so a span open since 12.5 is closed as 12.5 to 12.5.
    if (transmitting && !spans.empty() && spans.back().to < 0) spans.back().to = spans.back().from;
    transmitting = false;
    state = State::Disconnected;
}

void VoiceClient::OpJoinOrCreateRoom(const std::string& name, int) {
    if (state != State::ConnectedToMaster) return;
    joinRequests.push_back(name);
    room = name;
    state = State::Joined;
}

void VoiceClient::OpLeaveRoom() {
    if (state == State::Joined) state = State::ConnectedToMaster;
}

void VoiceClient::OpRejoinRoom(const std::string& name) {
    if (state == State::Disconnected) state = State::ConnectedToMaster;
    OpJoinOrCreateRoom(name, 0);
}

void VoiceClient::SetTransmit(bool on, double now) {
    // Repeating the current value must not open a second span or move the end of a closed one.
    if (on == transmitting) return;
    transmitting = on;
    if (on) {
        spans.push_back({now, -1});
    } else if (!spans.empty()) {
        spans.back().to = now;
    }
}

void VoiceClient::Receive(int actor, const std::string& frame) {
    auto [speaker, linked] = speakers.try_emplace(actor);
    if (linked && onSpeakerLinked) onSpeakerLinked(actor);
    // Looked up after the callback, which may have muted this actor; the first frame is then
    // dropped.
    auto& target = speakers.at(actor);
    if (!target.muted) target.played.push_back(frame);
    (void)speaker;
}

void VoiceClient::SetMuted(int actor, bool muted) {
    // An actor without a speaker yet is ignored, so muting takes effect only from its first frame
    // on.
    if (auto it = speakers.find(actor); it != speakers.end()) it->second.muted = muted;
}
