/*
 * Turns numbers into plain text without touching any label. Short leaves sizes below 10000 to
 * Grouped, so small amounts stay exact.
 */
#include "framework/ui/KitFormat.h"

#include <cmath>
#include <cstdio>

std::string KitFormat::Grouped(long long amount) {
    const bool negative = amount < 0;
    // Negating as unsigned also works for the lowest long long, whose positive counterpart does
    // not fit the signed type.
    const auto magnitude = static_cast<unsigned long long>(amount);
    std::string digits = std::to_string(negative ? 0ULL - magnitude : magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three: in 12500 that is
        // before index 2.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string KitFormat::Short(long long amount) {
    const double value = static_cast<double>(amount);
    const double size = std::fabs(value);
    if (size < 10000) return Grouped(amount);
    const char* unit = size < 1e6 ? "K" : size < 1e9 ? "M" : "B";
    const double scaled = value / (size < 1e6 ? 1e3 : size < 1e9 ? 1e6 : 1e9);
    char text[32];
    // One decimal while it says something ("12.5K"), none from a hundred up ("250K").
    if (std::fabs(scaled) < 100 && std::fmod(std::floor(std::fabs(scaled) * 10), 10) != 0) {
        std::snprintf(text, sizeof text, "%.1f%s", std::floor(scaled * 10) / 10, unit);
    } else {
        // Cutting instead of rounding keeps 999,999 at "999K" rather than "1000K".
        std::snprintf(text, sizeof text, "%.0f%s", std::trunc(scaled), unit);
    }
    return text;
}

std::string KitFormat::Countdown(double seconds) {
    // Part seconds round up, so 59.2 shows as "01:00" and zero appears only at the end. The tiny
    // subtraction keeps floating-point noise just above a whole second from adding another.
    const long long total = seconds <= 0 ? 0 : static_cast<long long>(std::ceil(seconds - 1e-9));
    const long long hours = total / 3600, minutes = total / 60 % 60, rest = total % 60;
    char text[48];
    if (hours > 0) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", hours, minutes, rest);
    } else {
        std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, rest);
    }
    return text;
}
