// GameExtensions: time-ago texts, Persian calendar dates and timing helpers.
#include <cstdio>

#include "framework/extensions/GameExtensionsTime.h"

namespace {

// Integer division and remainder truncating toward zero, as the calendar arithmetic below is
// written for.
constexpr int64_t Div(int64_t a, int64_t b) { return a / b; }
constexpr int64_t Mod(int64_t a, int64_t b) { return a % b; }

struct SolarYear {
    int64_t leap = 0;         // years since the last leap year (0 is a leap year)
    int64_t gregorianYear = 0;
    int64_t march = 0;        // the day of March on which the year begins
};

// The Persian (solar hijri) calendar from the table of years at which its 33-year leap cycle
// shifts; it follows the astronomical calendar from 1178 to 1633 AP.
SolarYear SolarYearOf(int64_t jy) {
    static constexpr std::array<int64_t, 20> breaks{-61,  9,    38,   199,  426,  686,  756,  818,  1111, 1181,
                                                    1210, 1635, 2060, 2097, 2192, 2262, 2324, 2394, 2456, 3178};
    const int64_t gy = jy + 621;
    int64_t leapJ = -14;
    int64_t jp = breaks[0];
    int64_t jump = 0;
    for (size_t i = 1; i < breaks.size(); ++i) {
        const int64_t jm = breaks[i];
        jump = jm - jp;
        if (jy < jm) break;
        leapJ += Div(jump, 33) * 8 + Div(Mod(jump, 33), 4);
        jp = jm;
    }
    int64_t n = jy - jp;
    leapJ += Div(n, 33) * 8 + Div(Mod(n, 33) + 3, 4);
    if (Mod(jump, 33) == 4 && jump - n == 4) leapJ += 1;
    const int64_t leapG = Div(gy, 4) - Div((Div(gy, 100) + 1) * 3, 4) - 150;
    const int64_t march = 20 + leapJ - leapG;
    if (jump - n < 6) n = n - jump + Div(jump + 4, 33) * 33;
    int64_t leap = Mod(Mod(n + 1, 33) - 1, 4);
    if (leap == -1) leap = 4;
    return {leap, gy, march};
}

// Julian day number of a Gregorian date.
int64_t DayNumber(int64_t gy, int64_t gm, int64_t gd) {
    int64_t d = Div((gy + Div(gm - 8, 6) + 100100) * 1461, 4) + Div(153 * Mod(gm + 9, 12) + 2, 5) + gd - 34840408;
    d = d - Div(Div(gy + 100100 + Div(gm - 8, 6), 100) * 3, 4) + 752;
    return d;
}

int64_t GregorianYearOf(int64_t jdn) {
    int64_t j = 4 * jdn + 139361631;
    j = j + Div(Div(4 * jdn + 183187720, 146097) * 3, 4) * 4 - 3908;
    const int64_t i = Div(Mod(j, 1461), 4) * 5 + 308;
    const int64_t gm = Mod(Div(i, 153), 12) + 1;
    return Div(j, 1461) - 100100 + Div(8 - gm, 6);
}

struct PersianDate {
    int64_t year, month, day;
};

PersianDate PersianDateOf(int64_t jdn) {
    const int64_t gy = GregorianYearOf(jdn);
    int64_t jy = gy - 621;
    const SolarYear solar = SolarYearOf(jy);
    int64_t k = jdn - DayNumber(gy, 3, solar.march);
    if (k >= 0) {
        if (k <= 185) return {jy, 1 + Div(k, 31), Mod(k, 31) + 1};
        k -= 186;
    } else {
        jy -= 1;
        k += 179;
        if (solar.leap == 1) k += 1;
    }
    return {jy, 7 + Div(k, 30), Mod(k, 30) + 1};
}

int64_t CeilDiv(int64_t value, int64_t unit) { return (value + unit - 1) / unit; }

}  // namespace

std::string GameExtensions::ToBriefText(TimePoint time, TimePoint now) {
    using namespace std::chrono;
    const auto span = duration_cast<milliseconds>(now - time).count();
    constexpr int64_t second = 1000, minute = 60 * second, hour = 60 * minute, day = 24 * hour;
    if (span < minute) return "لحظاتی پیش";  // also any time in the future
    if (span < hour) return std::to_string(CeilDiv(span, minute)) + " دقیقه پیش";
    if (span < day) return std::to_string(CeilDiv(span, hour)) + " ساعت پیش";
    if (span < 30 * day) return std::to_string(CeilDiv(span, day)) + " روز پیش";
    return "بیش از یک ماه پیش";
}

std::string GameExtensions::ConvertToPersianDateTime(std::chrono::sys_seconds utc) {
    using namespace std::chrono;
    // Iran's standard time, without daylight saving.
    const auto local = floor<days>(utc + hours(3) + minutes(30));
    const year_month_day date{local};
    const int64_t jdn = DayNumber(static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                                  static_cast<unsigned>(date.day()));
    const PersianDate persian = PersianDateOf(jdn);
    char text[80];  // room for any three 64-bit numbers, so the writer can never cut the date
    std::snprintf(text, sizeof text, "%04lld/%02lld/%02lld", static_cast<long long>(persian.year),
                  static_cast<long long>(persian.month), static_cast<long long>(persian.day));
    return text;
}

int64_t GameExtensions::Benchmark(const std::function<void()>& action) {
    const auto start = std::chrono::steady_clock::now();
    if (action) action();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

int64_t GameExtensions::TrimmedElapsedMilliseconds(std::chrono::steady_clock::duration elapsed) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    return ms - ms % 100;
}

std::function<GameExtensions::TimePoint()>& GameExtensions::PhoneClock() {
    static std::function<TimePoint()> clock = [] { return std::chrono::system_clock::now(); };
    return clock;
}
