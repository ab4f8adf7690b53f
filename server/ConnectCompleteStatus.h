#pragma once
// The outcome of one connection attempt; the login shows 100 plus the number for a failure.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "framework/extensions/EnumName.h"

enum class ConnectCompleteStatus : int32_t {
    OK = 1,
    Client_Error = 2,             // the client cannot be built from the settings
    Session_Error = 3,            // authentication, the session refresh or saving the session failed
    SocketGeneration_Error = 4,   // the socket cannot be created or subscribed
    SocketConnect_Error = 5,      // the socket connection failed or timed out
    ConnectionDurationLimitTimeExceeded = 6,  // the whole attempt took longer than its limit
    UnCaught_Error = 7,           // anything else, a socket that stays open after closing included
    // A second attempt while one runs: refused at once, the running one goes on.
    Connect_InProgress = 8,
};

[[nodiscard]] inline std::string MemberName(ConnectCompleteStatus value) {
    using S = ConnectCompleteStatus;
    static constexpr std::array<std::pair<S, std::string_view>, 8> names{{
        {S::OK, "OK"},
        {S::Client_Error, "Client_Error"},
        {S::Session_Error, "Session_Error"},
        {S::SocketGeneration_Error, "SocketGeneration_Error"},
        {S::SocketConnect_Error, "SocketConnect_Error"},
        {S::ConnectionDurationLimitTimeExceeded, "ConnectionDurationLimitTimeExceeded"},
        {S::UnCaught_Error, "UnCaught_Error"},
        {S::Connect_InProgress, "Connect_InProgress"},
    }};
    return detail::MemberNameFrom(value, names);
}
