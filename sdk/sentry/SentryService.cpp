/*
 * Turns each report into one outbox record, with the level written as a word.
 */
#include "sdk/sentry/SentryService.h"

const char* SentryLevelName(SentryLevel level) {
    switch (level) {
        case SentryLevel::Debug: return "debug";
        case SentryLevel::Info: return "info";
        case SentryLevel::Warning: return "warning";
        case SentryLevel::Error: return "error";
        case SentryLevel::Fatal: return "fatal";
    }
    // Reached by a value outside the enum, such as one cast from a number.
    return "info";
}

void SentryStandin::CaptureMessage(const std::string& message, SentryLevel level) {
    // Each inner pair becomes one member of a JSON object, in the order given.
    outbox->Record(kService, "message", {{"level", SentryLevelName(level)}, {"message", message}});
}

void SentryStandin::SetUser(const std::string& id, const std::string& username) {
    outbox->Record(kService, "user", {{"id", id}, {"username", username}});
}
