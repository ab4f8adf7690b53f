/*
 * Splits a remaining time into clock parts and writes them as text with two digits a part.
 */
#include "economy/AdCountdown.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/extensions/GameExtensionsText.h"

namespace AdCountdown {

Parts PartsOf(std::chrono::duration<double> remaining) {
    // A negative time counts as zero and fractions are dropped: 93784.9 s becomes 93784, which
    // gives 4 seconds, 3 minutes and, as 26 hours wrap at 24, 2 hours.
    const double total = std::max(0.0, remaining.count());
    const auto whole = static_cast<long long>(std::floor(total));
    return {static_cast<int>(whole % 60), static_cast<int>((whole / 60) % 60), static_cast<int>((whole / 3600) % 24)};
}

std::string Text(const Parts& parts) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", parts.hours, parts.minutes, parts.seconds);
    return GameExtensions::ToFixFarsi(buffer, false, true);
}

std::string Text(std::chrono::duration<double> remaining) { return Text(PartsOf(remaining)); }

}  // namespace AdCountdown
