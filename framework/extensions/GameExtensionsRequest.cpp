// GameExtensions: a GET with a time limit.
#include "framework/extensions/GameExtensionsRequest.h"
#include "sdk/nakama/HttpTransport.h"
#include "framework/core/GlobalLogger.h"

Task<std::optional<std::string>> GameExtensions::GetRequest(std::string uri, double timeoutSeconds,
                                                            HttpTransport& transport) {
    // A limit of nothing has already run out (the transport would read it as "no limit").
    if (!(timeoutSeconds > 0)) co_return std::nullopt;
    HttpRequest request;
    request.url = std::move(uri);
    request.timeoutSeconds = timeoutSeconds;
    auto sending = transport.Send(std::move(request));
    const HttpResponse response = co_await std::move(sending);
    switch (response.outcome) {
        case HttpResponse::Outcome::Completed:
            // Redirects are not followed, so a 3xx page is not the document asked for.
            if (response.status >= 200 && response.status < 300) co_return response.body;
            co_return std::nullopt;  // an error status
        case HttpResponse::Outcome::Failed:
        case HttpResponse::Outcome::TimedOut:
        case HttpResponse::Outcome::TooLarge:
        case HttpResponse::Outcome::Cancelled:
            co_return std::nullopt;
    }
    GlobalLogger::LogError("webRequest.result " + std::to_string(static_cast<int>(response.outcome)));
    co_return std::nullopt;
}
