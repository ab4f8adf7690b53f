#pragma once
// The account web service that sends and checks e-mail one-time codes, played by the test
// server: it serves the two default paths under the server's address, remembers every request
// and issues one code per address. A test may script the status of the next answers.
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TestServer.h"

class TestCodeService {
public:
    static constexpr const char* kOtpPath = "/api/player/signup/email/";
    static constexpr const char* kVerifyPath = "/api/player/signup/email/verify/";

    // Serves the two paths on `server` for the life of this object's routes.
    explicit TestCodeService(TestServer& server);

    // The base address the client's default record is built from.
    [[nodiscard]] std::string BaseUrl() const { return baseUrl; }
    [[nodiscard]] std::string OtpUrl() const { return baseUrl + kOtpPath; }
    [[nodiscard]] std::string VerifyUrl() const { return baseUrl + std::string(kVerifyPath) + "?verify_only=true"; }

    // Answers the next code requests (or checks) with these statuses, one each, before the
    // default behaviour comes back: 200 with a code sent, 409 for a registered address.
    void ScriptOtpStatuses(std::vector<int> statuses);
    void ScriptVerifyStatuses(std::vector<int> statuses);
    // An address the service counts as registered: code requests for it get 409.
    void Register(const std::string& email);

    // The last code sent to `email` (empty when none).
    [[nodiscard]] std::string CodeOf(const std::string& email) const;
    struct Received {
        std::string path;
        std::string query;
        std::string body;  // as sent
    };
    [[nodiscard]] std::vector<Received> Requests() const;

private:
    TestHttpReply Otp(const TestHttpRequest& request);
    TestHttpReply Verify(const TestHttpRequest& request);

    std::string baseUrl;
    mutable std::mutex mutex;
    std::deque<int> otpStatuses;
    std::deque<int> verifyStatuses;
    std::map<std::string, std::string> codes;
    std::map<std::string, bool> registered;
    std::vector<Received> received;
    int issued = 0;
};
