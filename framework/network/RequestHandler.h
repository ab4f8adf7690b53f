#pragma once
// The REST helper for the few plain HTTP calls the client makes outside the game-server client
// (the e-mail code service, the purchase verification). It sends a JSON body or none, waits for
// the reply and turns every outcome into a RequestResult; it never throws at its caller. The
// caller names the status codes that count as success.
//
// Each request carries its own time limit and its own Authorization header; overlapping calls
// never see each other's. Bodies of requests and replies (which carry e-mail addresses, codes
// and tokens) and Authorization values are never logged: the log has the method, the address
// without its query, the status and the sizes.
#include <string>
#include <vector>

#include "engine/Task.h"
#include "framework/network/RequestResult.h"
#include "sdk/nakama/HttpTransport.h"

class RequestHandler {
public:
    static constexpr double kDefaultTimeoutSeconds = 30;

    [[nodiscard]] static Task<RequestResult> PostRest(std::string url, std::string RequsetBody,
                                                      std::vector<int> okHttpStatusCodes,
                                                      double timeoutSeconds = kDefaultTimeoutSeconds);
    // With the header "Authorization: <ToeknName> <AuthToken>"; over https, the peer is checked
    // against `trustedCertificatesPem` instead of the system's store when it is given.
    [[nodiscard]] static Task<RequestResult> PostRest(std::string url, std::string RequsetBody, std::string AuthToken,
                                                      std::string ToeknName, std::vector<int> okHttpStatusCodes,
                                                      double timeoutSeconds = kDefaultTimeoutSeconds,
                                                      std::string trustedCertificatesPem = {});
    // PUT with the header "Authorization: Bearer <Token>".
    [[nodiscard]] static Task<RequestResult> PutRest(std::string url, std::string RequsetBody, std::string Token,
                                                     std::vector<int> okHttpStatusCodes,
                                                     double timeoutSeconds = kDefaultTimeoutSeconds);
    [[nodiscard]] static Task<RequestResult> GetRest(std::string url, std::vector<int> okHttpStatusCodes,
                                                     double timeoutSeconds = kDefaultTimeoutSeconds);
    [[nodiscard]] static Task<RequestResult> GetRest(std::string url, std::string AuthToken, std::string TokenName,
                                                     std::vector<int> okHttpStatusCodes,
                                                     double timeoutSeconds = kDefaultTimeoutSeconds);

    // Turns a reply into a result: accepted codes give the body, others the body as the error;
    // a request that got no reply gives its reason and status 0 (reported as an error).
    [[nodiscard]] static RequestResult GetResult(const HttpResponse& response, const std::vector<int>& okHttpStatusCodes);

    // The one client of the process (made anew for each main loop, which tests replace).
    [[nodiscard]] static HttpTransport& httpClient();

    // The name of a status code ("OK", "Conflict"); its digits when it has none here.
    [[nodiscard]] static std::string StatusCodeName(int statusCode);
};
