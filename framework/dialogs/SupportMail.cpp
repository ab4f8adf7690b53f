/*
 * Writes the support facts as a text block and puts it, percent-encoded, into a mail link
 * template. Encoding keeps the line breaks and signs of the facts from breaking the link.
 */
#include "framework/dialogs/SupportMail.h"

#include "sdk/nakama/UrlEncoding.h"

namespace {

const std::string kRule(61, '-');

}  // namespace

std::string SupportMailText(const SupportMailFacts& facts) {
    std::string text;
    text += kRule + "\nDevice: " + facts.deviceModel;
    text += "\nOperationSystem: " + facts.operatingSystem + "\n";
    text += "Version: " + std::to_string(facts.versionCode) + "\n";
    text += "DeviceID: " + facts.deviceId;
    text += "\nUserID: " + facts.userId;
    text += "\nUsername: " + facts.username;
    text += "\nDisplayName: " + facts.displayName + "\n";
    text += "Market: " + facts.market + "\n";
    text += "Level: " + std::to_string(facts.level) + "\n";
    text += kRule + std::string(10, '\n');
    return text;
}

std::string SupportMailLink(std::string_view mailTemplate, const std::optional<SupportMailFacts>& facts) {
    const std::string body = facts ? PercentEncode(SupportMailText(*facts)) : std::string();
    std::string link;
    size_t from = 0;
    // Only the template is searched, never the inserted body. For "a{0}b{0}" the link grows as a,
    // body, b, body.
    for (size_t at = mailTemplate.find("{0}"); at != std::string_view::npos; at = mailTemplate.find("{0}", from)) {
        link.append(mailTemplate.substr(from, at - from));
        link += body;
        // Steps over the three characters of the placeholder.
        from = at + 3;
    }
    // Adds the rest after the last placeholder; a template without one comes back unchanged.
    link.append(mailTemplate.substr(from));
    return link;
}
