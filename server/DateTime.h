#pragma once
// A date and time as the profile records keep it: an instant to the second, and whether it is
// meant as UTC or as the phone's local time (the ban end is shown in local time). The minimum
// date (year 1, January 1, midnight) stands for "never" and has neither kind.
//
// Written as ISO 8601 text that keeps the kind: "2026-12-27T14:35:51Z" for UTC,
// "2026-12-27T18:05:51+03:30" for local time, "0001-01-01T00:00:00" for the minimum date; peers
// that stored a profile read it back the same way.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class DateTimeKind { Unspecified, Utc, Local };

struct DateTime {
    std::chrono::sys_seconds instant{};  // the UTC instant
    DateTimeKind kind = DateTimeKind::Unspecified;

    [[nodiscard]] static DateTime MinValue();
    [[nodiscard]] static DateTime UtcNow();
    [[nodiscard]] static DateTime FromUnixSeconds(int64_t seconds);  // a UTC instant
    [[nodiscard]] static DateTime FromTimePoint(std::chrono::system_clock::time_point time);  // UTC
    // The same instant as the phone's local time.
    [[nodiscard]] DateTime ToLocalTime() const;
    [[nodiscard]] bool IsMinValue() const;
    [[nodiscard]] int64_t ToUnixSeconds() const { return instant.time_since_epoch().count(); }

    [[nodiscard]] std::string ToIsoString() const;
    // Reads what ToIsoString writes (also fractions of a second, which are dropped); none for
    // anything else.
    [[nodiscard]] static std::optional<DateTime> ParseIso(std::string_view text);

    friend bool operator==(const DateTime&, const DateTime&) = default;
};
