/*
 * Converts between instants, the clock and ISO 8601 text. An instant is held in UTC whatever its
 * kind; the kind decides only how it is written, and the phone's zone offset is worked out at that
 * moment. Parsing goes the other way: it walks a position through the text with two small readers,
 * checks the ranges and takes the offset off again.
 */
#include "server/DateTime.h"

#include <cstdio>
#include <ctime>

namespace {

using namespace std::chrono;

constexpr sys_days kMinDay = sys_days{year{1} / January / 1};

// The local zone's offset from UTC at `instant`, in seconds.
int64_t LocalOffsetSeconds(sys_seconds instant) {
    // The offset is asked for at this very instant, so a zone with summer time gives the value in
    // force on that date.
    std::time_t t = static_cast<std::time_t>(instant.time_since_epoch().count());
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return local.tm_gmtoff;
}

// Moves the position only on success, and needs exactly `count` digits: "7" fails where two are
// expected.
bool ReadDigits(std::string_view text, size_t& at, size_t count, int& value) {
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

bool Expect(std::string_view text, size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

}  // namespace

DateTime DateTime::MinValue() { return DateTime{sys_seconds{kMinDay}, DateTimeKind::Unspecified}; }

DateTime DateTime::UtcNow() { return FromTimePoint(system_clock::now()); }

DateTime DateTime::FromUnixSeconds(int64_t seconds) { return DateTime{sys_seconds{std::chrono::seconds{seconds}}, DateTimeKind::Utc}; }

DateTime DateTime::FromTimePoint(system_clock::time_point time) {
    // Floor rounds towards the past, so half a second before 1970 becomes -1, not 0.
    return DateTime{floor<std::chrono::seconds>(time), DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
    // The minimum date stays without a kind; as local time it would be written with an offset.
    if (IsMinValue()) return *this;
    return DateTime{instant, DateTimeKind::Local};
}

// Compares the instant alone, so the kind does not matter.
bool DateTime::IsMinValue() const { return instant == sys_seconds{kMinDay}; }

std::string DateTime::ToIsoString() const {
    int64_t offset = kind == DateTimeKind::Local ? LocalOffsetSeconds(instant) : 0;
    const sys_seconds wall = instant + std::chrono::seconds{offset};
    // Floor keeps the time of day from going negative before 1970: -1 second is 23:59:59 on
    // 1969-12-31.
    const sys_days day = floor<days>(wall);
    const year_month_day ymd{day};
    const hh_mm_ss<std::chrono::seconds> time{wall - day};
    char buffer[48];
    int written = std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                                static_cast<int>(time.seconds().count()));
    std::string text(buffer, written > 0 ? static_cast<size_t>(written) : 0);
    if (kind == DateTimeKind::Utc) {
        text += 'Z';
    } else if (kind == DateTimeKind::Local) {
        // The sign is taken off before dividing, or the remainder would be negative too. An offset
        // of -12600 gives 210 minutes and "-03:30".
        const int64_t minutes = (offset < 0 ? -offset : offset) / 60;
        std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", offset < 0 ? '-' : '+', static_cast<int>(minutes / 60),
                      static_cast<int>(minutes % 60));
        text += buffer;
    }
    return text;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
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
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Second 60 is let through for leap seconds and rolls over into the next minute.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 60) return std::nullopt;
    const sys_seconds wall = sys_days{ymd} + hours{h} + minutes{mi} + std::chrono::seconds{s};
    // Text with neither "Z" nor an offset is taken as it stands, which is how the minimum date is
    // read back.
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
    const std::chrono::seconds offset{(oh * 3600 + om * 60) * (negative ? -1 : 1)};
    // "18:05:51+03:30" loses 12600 seconds and is kept as 14:35:51 UTC. The offset itself is not
    // stored, so writing it again uses the phone's zone.
    return DateTime{wall - offset, DateTimeKind::Local};
}
