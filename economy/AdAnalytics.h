#pragma once
// The ad networks' analytics: an attribution event goes to both attribution services under its
// name, a design event to the product analytics with its parts. Nothing is sent while no
// analytics service is registered.
#include <string>

namespace AdAnalytics {
void Attribution(const std::string& name);
void Design(const std::string& category1, const std::string& category2, const std::string& category3);
}  // namespace AdAnalytics
