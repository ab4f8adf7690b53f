/*
 * Builds POST, PUT and GET requests and turns each reply into a RequestResult. The public calls
 * fill in a request and pass it to Send, which adds the authorization, logs, awaits the shared
 * client and lets GetResult judge the reply. A status of 0 means that no usable reply came; a
 * refused reply keeps its real status. The client belongs to the current main loop and is rebuilt
 * when that loop is replaced.
 */
#include "framework/network/RequestHandler.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "engine/MainLoop.h"
#include "framework/core/GlobalLogger.h"
#include "framework/platform/SentryManager.h"
#include "framework/core/ServiceLocator.h"

namespace {

// The address as far as its path: a query may carry a code or a token.
std::string LoggableAddress(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

// The response's own error text wins; the outcome is put into words only when that text is empty.
std::string OutcomeText(const HttpResponse& response) {
    if (!response.error.empty()) return response.error;
    switch (response.outcome) {
        case HttpResponse::Outcome::TimedOut: return "the request timed out";
        case HttpResponse::Outcome::TooLarge: return "the reply was too large";
        case HttpResponse::Outcome::Cancelled: return "the request was cancelled";
        default: return "the request failed";
    }
}

// A request that got no usable reply: logged, reported, and a result with status 0.
RequestResult Failure(const std::string& message) {
    GlobalLogger::LogWarning("RequestHandler: " + message);
    // Reporting is optional: without a registered SentryManager the failure is still logged and
    // returned. Replies refused for their status do not pass through here, so they are not
    // reported.
    if (auto sentry = ServiceLocator::TryFind<SentryManager>()) sentry->CaptureMessageError(message);
    return RequestResult{std::nullopt, 0, RequestError{"Failed", message}};
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

HttpRequest Request(std::string method, std::string url, double timeoutSeconds) {
    HttpRequest request;
    request.method = std::move(method);
    request.url = std::move(url);
    request.timeoutSeconds = timeoutSeconds;
    return request;
}

// The body is sent as given, so the caller must already have turned it into JSON text.
void WithJsonBody(HttpRequest& request, std::string body) {
    request.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
    request.body = std::move(body);
}

// The parameters are taken by value because this is a coroutine: its callers return as soon as
// they have the task, and references to their locals would dangle across the wait.
Task<RequestResult> Send(HttpRequest request, std::vector<int> ok, std::string authScheme = {},
                         std::string authValue = {}) {
    if (!authScheme.empty() || !authValue.empty()) {
        // A line break would end the header and start another one of the caller's making.
        if (HasLineBreak(authScheme) || HasLineBreak(authValue)) co_return Failure("the authorization is not one line");
        request.headers.emplace_back("Authorization", authScheme + " " + authValue);
    }
    // Logged before the request is moved into the client, which may leave its fields empty. Of the
    // body only the size is written, since it may hold private data.
    GlobalLogger::Log("RequestHandler: " + request.method + " " + LoggableAddress(request.url) + " (" +
                      std::to_string(request.body.size()) + " bytes)");
    auto& client = RequestHandler::httpClient();
    auto response = co_await client.Send(std::move(request));
    co_return RequestHandler::GetResult(response, ok);
}

// The shared client and a way to tell that the loop it pumps on has gone: the watch's callback
// holds `loopAlive`, which the loop lets go when it is destroyed.
struct SharedClient {
    MainLoop* loop = nullptr;
    // Weak on purpose: a strong pointer here would keep the count above zero and hide the end of
    // the loop.
    std::weak_ptr<int> loopAlive;
    LoopHook watch;
    std::unique_ptr<HttpTransport> transport;
};

}  // namespace

HttpTransport& RequestHandler::httpClient() {
    static SharedClient client;
    auto& loop = MainLoop::Require();
    // Comparing addresses is not enough, as a new loop may be allocated where the old one was; the
    // expired watch tells the two apart.
    if (!client.transport || client.loop != &loop || client.loopAlive.expired()) {
        client.transport.reset();
        auto alive = std::make_shared<int>(0);
        client.watch = loop.AddHook(LoopPhase::EndOfFrame, [alive] {});
        // The callback's copy keeps the value alive once the local `alive` goes out of scope.
        client.loopAlive = alive;
        client.loop = &loop;
        // Made last, so if an earlier step throws, the transport is still null and the next call
        // builds everything again.
        client.transport = std::make_unique<HttpTransport>(&loop);
    }
    return *client.transport;
}

Task<RequestResult> RequestHandler::PostRest(std::string url, std::string RequsetBody,
                                             std::vector<int> okHttpStatusCodes, double timeoutSeconds) {
    auto request = Request("POST", std::move(url), timeoutSeconds);
    WithJsonBody(request, std::move(RequsetBody));
    return Send(std::move(request), std::move(okHttpStatusCodes));
}

// The token comes before its scheme here, while Send takes the scheme first, so the two are
// swapped on the way: AuthToken "abc" with ToeknName "Basic" gives "Basic abc". Both are strings,
// so the compiler would not notice a mix-up.
Task<RequestResult> RequestHandler::PostRest(std::string url, std::string RequsetBody, std::string AuthToken,
                                             std::string ToeknName, std::vector<int> okHttpStatusCodes,
                                             double timeoutSeconds, std::string trustedCertificatesPem) {
    auto request = Request("POST", std::move(url), timeoutSeconds);
    request.trustedCertificatesPem = std::move(trustedCertificatesPem);
    WithJsonBody(request, std::move(RequsetBody));
    return Send(std::move(request), std::move(okHttpStatusCodes), std::move(ToeknName), std::move(AuthToken));
}

// The scheme is fixed, so an Authorization header is sent even when the token is empty.
Task<RequestResult> RequestHandler::PutRest(std::string url, std::string RequsetBody, std::string Token,
                                            std::vector<int> okHttpStatusCodes, double timeoutSeconds) {
    auto request = Request("PUT", std::move(url), timeoutSeconds);
    WithJsonBody(request, std::move(RequsetBody));
    return Send(std::move(request), std::move(okHttpStatusCodes), "Bearer", std::move(Token));
}

Task<RequestResult> RequestHandler::GetRest(std::string url, std::vector<int> okHttpStatusCodes,
                                            double timeoutSeconds) {
    return Send(Request("GET", std::move(url), timeoutSeconds), std::move(okHttpStatusCodes));
}

// Token first, then scheme, as in the POST with authorization.
Task<RequestResult> RequestHandler::GetRest(std::string url, std::string AuthToken, std::string TokenName,
                                            std::vector<int> okHttpStatusCodes, double timeoutSeconds) {
    return Send(Request("GET", std::move(url), timeoutSeconds), std::move(okHttpStatusCodes), std::move(TokenName),
                std::move(AuthToken));
}

// Success is decided by the caller's list alone: with {200}, a reply of 201 is refused, and an
// empty list refuses every status.
RequestResult RequestHandler::GetResult(const HttpResponse& response, const std::vector<int>& okHttpStatusCodes) {
    if (!response.Completed()) return Failure(OutcomeText(response));
    const int status = static_cast<int>(response.status);
    GlobalLogger::Log("Operation Status:" + StatusCodeName(status));
    GlobalLogger::Log("Operation Status:" + std::to_string(status));
    if (std::find(okHttpStatusCodes.begin(), okHttpStatusCodes.end(), status) != okHttpStatusCodes.end()) {
        return RequestResult{response.body, status, std::nullopt};
    }
    GlobalLogger::Log("RequestHandler: refused, a reply of " + std::to_string(response.body.size()) + " bytes");
    // The reply's text becomes the error message, so the caller can read the server's reason,
    // while the log gets only its length.
    return RequestResult{std::nullopt, status, RequestError{"Failed", response.body}};
}

std::string RequestHandler::StatusCodeName(int statusCode) {
    // The size must match the list: one pair too many does not compile, and one too few leaves an
    // entry of code 0 with a null name, which a status of 0 would then match.
    static constexpr std::array<std::pair<int, const char*>, 27> names{{
        {200, "OK"}, {201, "Created"}, {202, "Accepted"}, {204, "NoContent"}, {301, "MovedPermanently"},
        {302, "Redirect"}, {304, "NotModified"}, {307, "TemporaryRedirect"}, {400, "BadRequest"},
        {401, "Unauthorized"}, {402, "PaymentRequired"}, {403, "Forbidden"}, {404, "NotFound"},
        {405, "MethodNotAllowed"}, {406, "NotAcceptable"}, {408, "RequestTimeout"}, {409, "Conflict"},
        {410, "Gone"}, {413, "RequestEntityTooLarge"}, {415, "UnsupportedMediaType"},
        {422, "UnprocessableEntity"}, {429, "TooManyRequests"}, {500, "InternalServerError"},
        {501, "NotImplemented"}, {502, "BadGateway"}, {503, "ServiceUnavailable"}, {504, "GatewayTimeout"},
    }};
    for (const auto& [code, name] : names) {
        if (code == statusCode) return name;
    }
    // A code outside the table is given as its digits, so 418 becomes "418".
    return std::to_string(statusCode);
}
