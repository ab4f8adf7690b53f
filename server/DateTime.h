#pragma once
// A date and time as the profile records keep it: an instant to the millisecond (the records
// themselves are whole seconds; the server's clock is read to the millisecond), and whether it is
// meant as UTC or as the phone's local time (the ban end is shown in local time). The minimum
// date (year 1, January 1, midnight) stands for "never" and has neither kind.
//
// Written as ISO 8601 text to the second that keeps the kind: "2026-12-27T14:35:51Z" for UTC,
// "2026-12-27T18:05:51+03:30" for local time, "0001-01-01T00:00:00" for the minimum date; peers
// that stored a profile read it back the same way.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class DateTimeKind { Unspecified, Utc, Local };

struct DateTime {
    std::chrono::sys_time<std::chrono::milliseconds> instant{};  // the UTC instant
    DateTimeKind kind = DateTimeKind::Unspecified;

    [[nodiscard]] static DateTime MinValue();
    [[nodiscard]] static DateTime UtcNow();
    // A UTC instant; a count outside the four-digit years (records from outside can hold any
    // 64-bit number) is held to the first or last second of them.
    [[nodiscard]] static DateTime FromUnixSeconds(int64_t seconds);
    [[nodiscard]] static DateTime FromUnixMilliseconds(int64_t milliseconds);
    [[nodiscard]] static DateTime FromTimePoint(std::chrono::system_clock::time_point time);  // UTC
    // The same instant as the phone's local time.
    [[nodiscard]] DateTime ToLocalTime() const;
    [[nodiscard]] bool IsMinValue() const;
    // Whole seconds, rounded down (also before 1970).
    [[nodiscard]] int64_t ToUnixSeconds() const {
        return std::chrono::floor<std::chrono::seconds>(instant).time_since_epoch().count();
    }
    [[nodiscard]] int64_t ToUnixMilliseconds() const { return instant.time_since_epoch().count(); }

    [[nodiscard]] std::string ToIsoString() const;
    // Reads what ToIsoString writes (also fractions of a second, which are dropped); none for
    // anything else.
    [[nodiscard]] static std::optional<DateTime> ParseIso(std::string_view text);

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// ---- definitions (header only: the records of every folder use it)

namespace detail::datetime {

inline constexpr std::chrono::sys_days kMinDay{std::chrono::year{1} / std::chrono::January / 1};
// The first second after the last day a four-digit year can write.
inline constexpr std::chrono::sys_days kEndDay{std::chrono::year{10000} / std::chrono::January / 1};

inline constexpr int64_t kFirstSecond = std::chrono::sys_seconds{kMinDay}.time_since_epoch().count();
inline constexpr int64_t kLastSecond = std::chrono::sys_seconds{kEndDay}.time_since_epoch().count() - 1;

// The local zone's offset from UTC at `instant`, in seconds.
inline int64_t LocalOffsetSeconds(std::chrono::sys_seconds instant) {
    std::time_t t = static_cast<std::time_t>(instant.time_since_epoch().count());
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return local.tm_gmtoff;
}

inline bool ReadDigits(std::string_view text, size_t& at, size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = text[at + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    at += count;
    return true;
}

inline bool Expect(std::string_view text, size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

}  // namespace detail::datetime

inline DateTime DateTime::MinValue() {
    return DateTime{std::chrono::sys_seconds{detail::datetime::kMinDay}, DateTimeKind::Unspecified};
}

inline DateTime DateTime::UtcNow() { return FromTimePoint(std::chrono::system_clock::now()); }

inline DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    using namespace detail::datetime;
    const int64_t held = seconds < kFirstSecond ? kFirstSecond : seconds > kLastSecond ? kLastSecond : seconds;
    return DateTime{std::chrono::sys_seconds{std::chrono::seconds{held}}, DateTimeKind::Utc};
}

inline DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
    using namespace detail::datetime;
    constexpr int64_t kFirst = kFirstSecond * 1000, kLast = kLastSecond * 1000 + 999;
    const int64_t held = milliseconds < kFirst ? kFirst : milliseconds > kLast ? kLast : milliseconds;
    return DateTime{std::chrono::sys_time<std::chrono::milliseconds>{std::chrono::milliseconds{held}},
                    DateTimeKind::Utc};
}

inline DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point time) {
    return DateTime{std::chrono::floor<std::chrono::seconds>(time), DateTimeKind::Utc};
}

inline DateTime DateTime::ToLocalTime() const {
    if (IsMinValue()) return *this;
    return DateTime{instant, DateTimeKind::Local};
}

inline bool DateTime::IsMinValue() const { return instant == std::chrono::sys_seconds{detail::datetime::kMinDay}; }

inline std::string DateTime::ToIsoString() const {
    namespace c = std::chrono;
    const c::sys_seconds whole = c::floor<c::seconds>(instant);
    const int64_t offset = kind == DateTimeKind::Local ? detail::datetime::LocalOffsetSeconds(whole) : 0;
    const c::sys_seconds wall = whole + c::seconds{offset};
    const c::sys_days day = c::floor<c::days>(wall);
    const c::year_month_day ymd{day};
    const c::hh_mm_ss<c::seconds> time{wall - day};
    char buffer[48];
    int written = std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                                static_cast<int>(time.seconds().count()));
    std::string text(buffer, written > 0 ? static_cast<size_t>(written) : 0);
    if (kind == DateTimeKind::Utc) {
        text += 'Z';
    } else if (kind == DateTimeKind::Local) {
        const int64_t minutes = (offset < 0 ? -offset : offset) / 60;
        std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", offset < 0 ? '-' : '+', static_cast<int>(minutes / 60),
                      static_cast<int>(minutes % 60));
        text += buffer;
    }
    return text;
}

inline std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    namespace c = std::chrono;
    using detail::datetime::Expect;
    using detail::datetime::ReadDigits;
    size_t at = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!ReadDigits(text, at, 4, y) || !Expect(text, at, '-') || !ReadDigits(text, at, 2, mo) ||
        !Expect(text, at, '-') || !ReadDigits(text, at, 2, d) || !Expect(text, at, 'T') ||
        !ReadDigits(text, at, 2, h) || !Expect(text, at, ':') || !ReadDigits(text, at, 2, mi) ||
        !Expect(text, at, ':') || !ReadDigits(text, at, 2, s)) {
        return std::nullopt;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        size_t digits = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at, ++digits;
        if (digits == 0) return std::nullopt;
    }
    const c::year_month_day ymd{c::year{y}, c::month{static_cast<unsigned>(mo)}, c::day{static_cast<unsigned>(d)}};
    if (!ymd.ok() || h > 23 || mi > 59 || s > 60) return std::nullopt;
    const c::sys_seconds wall = c::sys_days{ymd} + c::hours{h} + c::minutes{mi} + c::seconds{s};
    if (at == text.size()) return DateTime{wall, DateTimeKind::Unspecified};
    if (text[at] == 'Z' && at + 1 == text.size()) return DateTime{wall, DateTimeKind::Utc};
    if (text[at] != '+' && text[at] != '-') return std::nullopt;
    const bool negative = text[at] == '-';
    ++at;
    int oh = 0, om = 0;
    if (!ReadDigits(text, at, 2, oh) || !Expect(text, at, ':') || !ReadDigits(text, at, 2, om) || at != text.size() ||
        oh > 23 || om > 59) {
        return std::nullopt;
    }
    const c::seconds offset{(oh * 3600 + om * 60) * (negative ? -1 : 1)};
    return DateTime{wall - offset, DateTimeKind::Local};
}
