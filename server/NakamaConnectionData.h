#pragma once
// Where the game server is and how long one connection attempt may take; built by the login
// from the online-services document and handed to NakamaManager before it connects.
#include <cstdint>
#include <string>

struct NakamaConnectionData {
    std::string Scheme = "http";
    std::string Host = "127.0.0.1";
    int32_t Port = 7350;
    std::string ServerKey = "defaultkey";
    int32_t ConnectionDurationLimit = 2000;  // milliseconds

    friend bool operator==(const NakamaConnectionData&, const NakamaConnectionData&) = default;
};
