/*
 * Turns each attribution call into one outbox record under the service's own name, leaving out the
 * optional parts that an event does not carry.
 */
#include "sdk/analytics/AttributionServices.h"

void AdTraceStandin::TrackEvent(const AdTraceEvent& event) {
    nlohmann::ordered_json fields{{"token", event.token}};
    // This tests presence, not value: a revenue of 0 is still written, and a currency without
    // revenue is dropped.
    if (event.revenue) {
        fields["revenue"] = *event.revenue;
        fields["currency"] = event.currency;
    }
    if (!event.transactionId.empty()) fields["transaction_id"] = event.transactionId;
    outbox->Record(kService, "event", std::move(fields));
}

void MetrixStandin::NewEvent(const std::string& slug) { outbox->Record(kService, "event", {{"slug", slug}}); }

void MetrixStandin::NewRevenue(const std::string& slug, double amount, int currencyCode) {
    outbox->Record(kService, "revenue", {{"slug", slug}, {"amount", amount}, {"currency", currencyCode}});
}
