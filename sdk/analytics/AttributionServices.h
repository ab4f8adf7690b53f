#pragma once
// The two attribution services: one tracks events by a six-character token (optionally with
// revenue and a transaction id), the other by a five-letter slug (optionally with revenue).
#include <memory>
#include <optional>
#include <string>

#include "sdk/outbox/Outbox.h"

struct AdTraceEvent {
    std::string token;
    std::optional<double> revenue;
    std::string currency;
    std::string transactionId;
};

class IAdTraceService {
public:
    virtual ~IAdTraceService() = default;
    virtual void TrackEvent(const AdTraceEvent& event) = 0;
};

class IMetrixService {
public:
    virtual ~IMetrixService() = default;
    virtual void NewEvent(const std::string& slug) = 0;
    virtual void NewRevenue(const std::string& slug, double amount, int currencyCode) = 0;
};

class AdTraceStandin final : public IAdTraceService {
public:
    explicit AdTraceStandin(std::shared_ptr<Outbox> outbox) : outbox(std::move(outbox)) {}
    void TrackEvent(const AdTraceEvent& event) override;
    static constexpr const char* kService = "adtrace";

private:
    std::shared_ptr<Outbox> outbox;
};

class MetrixStandin final : public IMetrixService {
public:
    explicit MetrixStandin(std::shared_ptr<Outbox> outbox) : outbox(std::move(outbox)) {}
    void NewEvent(const std::string& slug) override;
    void NewRevenue(const std::string& slug, double amount, int currencyCode) override;
    static constexpr const char* kService = "metrix";

private:
    std::shared_ptr<Outbox> outbox;
};
