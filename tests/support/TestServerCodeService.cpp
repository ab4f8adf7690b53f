/*
 * Answers the sign-up code requests and code checks of an e-mail service from memory. Each handler
 * logs the request first, then lets a scripted status override the normal answer, and otherwise
 * works on the issued codes and registered addresses. One mutex guards all of that state, since
 * the handlers and the test's own calls share it.
 */
#include "tests/support/TestServerCodeService.h"

namespace {

std::string QueryText(const TestHttpRequest& request) {
    std::string text;
    for (const auto& [key, value] : request.query) text += (text.empty() ? "" : "&") + key + "=" + value;
    return text;
}

// Takes the next scripted status, or 0 when none is left, which callers read as "behave normally".
// The caller holds the mutex.
int Next(std::deque<int>& scripted) {
    if (scripted.empty()) return 0;
    const int status = scripted.front();
    scripted.pop_front();
    return status;
}

}  // namespace

TestCodeService::TestCodeService(TestServer& server) : baseUrl(server.HttpUrl()) {
    // The routes capture a bare `this`, so the object has to outlive the requests they serve.
    server.OnHttp("POST", kOtpPath, [this](const TestHttpRequest& r) { return Otp(r); });
    server.OnHttp("POST", kVerifyPath, [this](const TestHttpRequest& r) { return Verify(r); });
}

void TestCodeService::ScriptOtpStatuses(std::vector<int> statuses) {
    std::lock_guard lock(mutex);
    otpStatuses.assign(statuses.begin(), statuses.end());
}

void TestCodeService::ScriptVerifyStatuses(std::vector<int> statuses) {
    std::lock_guard lock(mutex);
    verifyStatuses.assign(statuses.begin(), statuses.end());
}

void TestCodeService::Register(const std::string& email) {
    std::lock_guard lock(mutex);
    registered[email] = true;
}

std::string TestCodeService::CodeOf(const std::string& email) const {
    std::lock_guard lock(mutex);
    auto it = codes.find(email);
    return it == codes.end() ? std::string() : it->second;
}

std::vector<TestCodeService::Received> TestCodeService::Requests() const {
    std::lock_guard lock(mutex);
    return received;
}

TestHttpReply TestCodeService::Otp(const TestHttpRequest& request) {
    std::lock_guard lock(mutex);
    received.push_back({request.path, QueryText(request), request.body});
    const auto body = request.Json();
    if (!body.is_object() || !body.contains("email") || !body["email"].is_string()) {
        return TestHttpReply::Json({{"detail", "email is required"}}, 400);
    }
    const std::string email = body["email"];
    // A malformed request was turned away above and uses up no scripted status. Even a scripted
    // 200 ends here, without issuing a code.
    if (int status = Next(otpStatuses)) return TestHttpReply::Json({{"status", status}}, status);
    if (registered.count(email)) return TestHttpReply::Json({{"detail", "already registered"}}, 409);
    // Codes count up from 482901, so a second request for an address replaces its code with a
    // different one.
    codes[email] = std::to_string(482900 + ++issued);
    return TestHttpReply::Json({{"detail", "sent"}});
}

TestHttpReply TestCodeService::Verify(const TestHttpRequest& request) {
    std::lock_guard lock(mutex);
    received.push_back({request.path, QueryText(request), request.body});
    // Here the script comes before the body check, so a malformed request does use up a status.
    if (int status = Next(verifyStatuses)) return TestHttpReply::Json({{"status", status}}, status);
    const auto body = request.Json();
    if (!body.is_object() || !body.value("email", nlohmann::json()).is_string() ||
        !body.value("otp", nlohmann::json()).is_string()) {
        return TestHttpReply::Json({{"detail", "email and otp are required"}}, 400);
    }
    auto it = codes.find(body["email"].get<std::string>());
    if (it == codes.end() || it->second != body["otp"].get<std::string>()) {
        return TestHttpReply::Json({{"detail", "wrong code"}}, 400);
    }
    // The code is not removed, so the same check succeeds again.
    return TestHttpReply::Json({{"detail", "verified"}});
}
