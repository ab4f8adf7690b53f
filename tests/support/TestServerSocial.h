#pragma once
// The game server's social procedures on the test server:
//   "send_custom_notification": the friend-removal notice (code 202 only), relayed to the
//       receiver with the caller as sender;
//   "group_send_notification": the group-removal notice (code 203 only), from the group's
//       owner to every other member of that group;
//   "group_config_get": the two group prices (SetGroupConfig replaces them);
//   "group_create": a group of a name nobody has, charged at the create price from the
//       caller's wallet, with the caller as owner and "location" as its language tag;
//   "group_update": the owner's or a deputy's edit of the six settings;
//   "group_change_name": the owner's rename to a free name, charged at the rename price.
// A refusal of the group procedures is {"status": false, "code": HTTP code, "message": why}.
//
// Threads: the procedures run on the server thread; the methods may be called from any thread.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

class TestServer;
class TestServerRealtime;

class TestServerSocial {
public:
    TestServerSocial(TestServer& server, TestServerRealtime& realtime);
    ~TestServerSocial();
    TestServerSocial(const TestServerSocial&) = delete;
    TestServerSocial& operator=(const TestServerSocial&) = delete;

    void InstallRpcs();
    // The reply of "group_config_get" and the prices the create and rename charge.
    void SetGroupConfig(nlohmann::json config);
    [[nodiscard]] static nlohmann::json DefaultGroupConfig();

    struct Impl;

private:
    std::shared_ptr<Impl> impl;
};
