#pragma once
// The crash and message report service.
#include <memory>
#include <string>

#include "sdk/outbox/Outbox.h"

enum class SentryLevel { Debug, Info, Warning, Error, Fatal };
const char* SentryLevelName(SentryLevel level);

class ISentryService {
public:
    virtual ~ISentryService() = default;
    virtual bool IsEnabled() const = 0;
    virtual void CaptureMessage(const std::string& message, SentryLevel level) = 0;
    virtual void SetUser(const std::string& id, const std::string& username) = 0;
};

class SentryStandin final : public ISentryService {
public:
    // `outbox` must not be null: the calls that record use it without a check.
    explicit SentryStandin(std::shared_ptr<Outbox> outbox, bool enabled = true)
        : outbox(std::move(outbox)), enabled(enabled) {}
    // A plain report of the constructor's flag; recording does not consult it.
    bool IsEnabled() const override { return enabled; }
    void CaptureMessage(const std::string& message, SentryLevel level) override;
    void SetUser(const std::string& id, const std::string& username) override;
    static constexpr const char* kService = "sentry";

private:
    // Shared ownership keeps the outbox alive as long as this service.
    std::shared_ptr<Outbox> outbox;
    bool enabled;
};
