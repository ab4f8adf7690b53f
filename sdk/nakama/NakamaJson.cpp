/*
 * Turns the server's JSON into typed values, and converts base64 and timestamps to and from text.
 * ParseObject checks the root, then the Read functions fetch a field through Find, which gives
 * nullptr for both a missing and a null field. An absent field yields an empty, zero or false
 * default, while a present field of the wrong type throws NakamaDecodeError through Mistyped.
 * Parse, Base64Decode and ParseTime report bad input as nullopt instead, and their callers here
 * turn that into the exception.
 */
#include "sdk/nakama/NakamaJson.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>

namespace NakamaJson {

namespace {

// Puts the field's name in the message but not its value. Being noreturn, it lets a function such
// as ReadDouble end on this call without a return.
[[noreturn]] void Mistyped(std::string_view key, const char* expected) {
    throw NakamaDecodeError("field '" + std::string(key) + "' is not " + expected);
}

bool IsAbsent(const Json* field) { return field == nullptr || field->is_null(); }

// Accepts the text only if all of it is the number: "12x" parses as 12 but stops before the end,
// so it is refused. Leading spaces, a leading plus sign and values too large for Int are refused
// as well.
template <typename Int>
std::optional<Int> ParseInteger(std::string_view text) {
    Int value{};
    if (text.empty()) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// An integer in [min, max] from a JSON number or a string holding one. Fractional numbers are
// refused: the server never writes them for integer fields.
std::optional<int64_t> IntegerFrom(const Json& value, int64_t min, int64_t max) {
    std::optional<int64_t> n;
    // Must come before the is_number_integer test, which is also true for unsigned numbers; there
    // a value above int64's maximum would turn negative instead of being refused.
    if (value.is_number_unsigned()) {
        auto u = value.get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) n = static_cast<int64_t>(u);
    } else if (value.is_number_integer()) {
        n = value.get<int64_t>();
    } else if (value.is_number_float()) {
        // A whole number written as a float, such as 1e3, passes as 1000, while 1.5 is refused.
        // The range is checked before the cast because casting a double that does not fit is
        // undefined.
        double d = value.get<double>();
        // 2^63 is the first double past int64's range.
        if (std::isfinite(d) && d == std::floor(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0) {
            n = static_cast<int64_t>(d);
        }
    } else if (value.is_string()) {
        n = ParseInteger<int64_t>(value.get_ref<const std::string&>());
    }
    // Catches both an unreadable value and one outside the caller's range, such as 3000000000 for
    // a 32-bit field.
    if (!n || *n < min || *n > max) return std::nullopt;
    return n;
}

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps each byte to its 6-bit value, or -1 for a byte outside the alphabet. '=' stays at -1, so
// padding in the middle of a text is refused.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto& entry : table) entry = -1;
    for (size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    table['-'] = 62;  // URL-safe alphabet
    table['_'] = 63;
    return table;
}
constexpr auto kDecodeTable = MakeDecodeTable();

// Reads exactly `count` decimal digits, or gives -1 if one of them is something else, a sign
// included. It does not check the length, so the caller must ensure that pos + count lies within
// the text.
int Digits(std::string_view text, size_t pos, size_t count) {
    int value = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

// The text "null" is valid JSON and gives an optional holding a null value, not nullopt.
std::optional<Json> Parse(std::string_view text) {
    Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

Json ParseObject(std::string_view text) {
    auto value = Parse(text);
    if (!value) throw NakamaDecodeError("reply is not JSON");
    if (!value->is_object()) throw NakamaDecodeError("reply is not a JSON object");
    return std::move(*value);
}

// The pointer leads into `object` and is good only while that object lives unchanged. A null
// `object` counts as having no fields, but any other non-object throws.
const Json* Find(const Json& object, std::string_view key) {
    if (object.is_null()) return nullptr;
    if (!object.is_object()) throw NakamaDecodeError("expected an object holding '" + std::string(key) + "'");
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

// An absent field and an empty string look the same here; ReadOptionalString tells them apart.
std::string ReadString(const Json& object, std::string_view key) {
    return ReadOptionalString(object, key).value_or(std::string());
}

std::optional<std::string> ReadOptionalString(const Json& object, std::string_view key) {
    const Json* field = Find(object, key);
    if (IsAbsent(field)) return std::nullopt;
    if (!field->is_string()) Mistyped(key, "a string");
    return field->get<std::string>();
}

bool ReadBool(const Json& object, std::string_view key) { return ReadOptionalBool(object, key).value_or(false); }

std::optional<bool> ReadOptionalBool(const Json& object, std::string_view key) {
    const Json* field = Find(object, key);
    if (IsAbsent(field)) return std::nullopt;
    if (!field->is_boolean()) Mistyped(key, "a boolean");
    return field->get<bool>();
}

int32_t ReadInt32(const Json& object, std::string_view key) { return ReadOptionalInt32(object, key).value_or(0); }

std::optional<int32_t> ReadOptionalInt32(const Json& object, std::string_view key) {
    const Json* field = Find(object, key);
    if (IsAbsent(field)) return std::nullopt;
    auto n = IntegerFrom(*field, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    if (!n) Mistyped(key, "a 32-bit integer");
    // Nothing is lost in the cast, since IntegerFrom has already held the value to the 32-bit
    // range.
    return static_cast<int32_t>(*n);
}

int64_t ReadInt64(const Json& object, std::string_view key) {
    const Json* field = Find(object, key);
    if (IsAbsent(field)) return 0;
    return Int64FromJson(*field, key);
}

// Takes the value itself rather than a key to look up; `what` serves only to name it in the error.
int64_t Int64FromJson(const Json& value, std::string_view what) {
    auto n = IntegerFrom(value, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    if (!n) Mistyped(what, "a 64-bit integer");
    return *n;
}

double ReadDouble(const Json& object, std::string_view key) {
    const Json* field = Find(object, key);
    if (IsAbsent(field)) return 0;
    if (field->is_number()) return field->get<double>();
    if (field->is_string()) {
        // Protobuf's JSON writes the non-finite values as strings.
        const auto& text = field->get_ref<const std::string&>();
        if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
        if (text == "Infinity") return std::numeric_limits<double>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
        double value = 0;
        // As with integers, the whole text must be a number, and one beyond double's range is
        // refused.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) return value;
    }
    Mistyped(key, "a number");
}

std::string ReadBytes(const Json& object, std::string_view key) {
    auto text = ReadOptionalString(object, key);
    if (!text) return {};
    auto bytes = Base64Decode(*text);
    if (!bytes) Mistyped(key, "base64");
    return std::move(*bytes);
}

NakamaTimePoint ReadTime(const Json& object, std::string_view key) {
    auto text = ReadOptionalString(object, key);
    // An absent time reads as the epoch, so it cannot be told from a field that holds
    // 1970-01-01T00:00:00Z.
    if (!text) return {};
    auto time = ParseTime(*text);
    if (!time) Mistyped(key, "an RFC 3339 time");
    return *time;
}

std::map<std::string, std::string> ReadStringMap(const Json& object, std::string_view key) {
    std::map<std::string, std::string> out;
    const Json* field = Find(object, key);
    if (IsAbsent(field)) return out;
    if (!field->is_object()) Mistyped(key, "an object");
    // One value that is not a string, null included, fails the whole map rather than being
    // skipped.
    for (const auto& [name, value] : field->items()) {
        if (!value.is_string()) Mistyped(key, "a map of strings");
        out.emplace(name, value.get<std::string>());
    }
    return out;
}

std::map<std::string, double> ReadNumberMap(const Json& object, std::string_view key) {
    std::map<std::string, double> out;
    const Json* field = Find(object, key);
    if (IsAbsent(field)) return out;
    if (!field->is_object()) Mistyped(key, "an object");
    for (const auto& [name, value] : field->items()) {
        if (!value.is_number()) Mistyped(key, "a map of numbers");
        out.emplace(name, value.get<double>());
    }
    return out;
}

const Json& ReadObject(const Json& object, std::string_view key) {
    // Static so that the reference returned for an absent field stays valid. For a present field
    // the reference leads into `object`, which must outlive it.
    static const Json empty = Json::object();
    const Json* field = Find(object, key);
    if (IsAbsent(field)) return empty;
    if (!field->is_object()) Mistyped(key, "an object");
    return *field;
}

std::vector<std::string> ReadStringArray(const Json& object, std::string_view key) {
    return ReadArray(object, key, [key](const Json& element) {
        if (!element.is_string()) Mistyped(key, "a list of strings");
        return element.get<std::string>();
    });
}

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // Four characters for every started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Goes through unsigned char so that a byte of 0x80 or more is not sign-extended over its
    // neighbours' bits.
    auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        // Packs three bytes into 24 bits and cuts them into four 6-bit indexes: "Man" is 0x4D616E,
        // giving 19, 22, 5 and 46, or "TWFu".
        uint32_t v = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    // The missing low bytes count as zero and '=' fills the group to four: "M" gives indexes 19
    // and 16, so "TQ==".
    if (rest == 1) {
        uint32_t v = at(i) << 16;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += "==";
    } else if (rest == 2) {
        uint32_t v = at(i) << 16 | at(i + 1) << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    // Padding, when present, must complete the last quantum.
    size_t padding = 0;
    // Strips at most two; a third '=' stays in the text and fails the table lookup below.
    while (!text.empty() && text.back() == '=' && padding < 2) {
        text.remove_suffix(1);
        ++padding;
    }
    // Padding may be left out but not be partial: "TQ" and "TQ==" pass, while "TQ=" is refused
    // since 2 + 1 is not a multiple of 4.
    if (padding > 0 && (text.size() + padding) % 4 != 0) return std::nullopt;
    // A single leftover character holds 6 bits, too few for a byte.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(text.size() * 3 / 4);
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        int8_t v = kDecodeTable[static_cast<unsigned char>(c)];
        if (v < 0) return std::nullopt;
        // Old bits shift out of the top harmlessly, as fewer than 8 are still pending before each
        // step. For "TQ", 19 << 6 | 16 is 1232; with 12 bits held, shifting right by 4 gives 77,
        // "M". The bits left at the end are dropped unchecked.
        buffer = buffer << 6 | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>(buffer >> bits & 0xFF);
        }
    }
    return out;
}

std::string FormatTime(NakamaTimePoint time) {
    using namespace std::chrono;
    // Rounds down, not toward zero, so that a time before 1970 keeps a non-negative time of day:
    // one second before the epoch is 23:59:59 on 1969-12-31.
    auto day = floor<days>(time);
    year_month_day ymd{day};
    hh_mm_ss hms{duration_cast<nanoseconds>(time - day)};
    char text[48];
    int n = std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                          static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                          static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                          static_cast<int>(hms.seconds().count()));
    std::string out(text, static_cast<size_t>(n));
    auto ns = hms.subseconds().count();
    if (ns != 0) {
        // Writes six digits when the fraction is whole microseconds and nine otherwise: half a
        // second is ".500000", one nanosecond ".000000001".
        if (ns % 1000 == 0) std::snprintf(text, sizeof text, ".%06lld", static_cast<long long>(ns / 1000));
        else std::snprintf(text, sizeof text, ".%09lld", static_cast<long long>(ns));
        out += text;
    }
    out += 'Z';
    return out;
}

std::optional<NakamaTimePoint> ParseTime(std::string_view text) {
    using namespace std::chrono;
    // YYYY-MM-DDTHH:MM:SS[.fraction](Z|+HH:MM|-HH:MM)
    if (text.size() < 20) return std::nullopt;
    // The length check above makes these fixed positions, and the digits read below, safe to
    // index; 20 characters is the shortest form, ending in Z.
    if (text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != 't') || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    int y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
    int h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || s < 0) return std::nullopt;
    // Second 60 is let through for leap seconds and folded into 59 further down.
    if (h > 23 || mi > 59 || s > 60) return std::nullopt;
    year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Refuses dates the calendar lacks, such as February 30.
    if (!ymd.ok()) return std::nullopt;
    size_t pos = 19;
    int64_t fractionNs = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        size_t start = pos;
        // The first digit is worth 100 million nanoseconds and each next one a tenth of that:
        // ".25" gives 200000000 + 50000000. After nine digits the scale is 0.
        int64_t scale = 100000000;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            fractionNs += (text[pos] - '0') * scale;  // digits past nanoseconds add 0
            scale /= 10;
            ++pos;
        }
        // A dot must be followed by at least one digit.
        if (pos == start) return std::nullopt;
    }
    if (pos >= text.size()) return std::nullopt;
    int64_t offsetSeconds = 0;
    if (text[pos] == 'Z' || text[pos] == 'z') {
        ++pos;
    } else if (text[pos] == '+' || text[pos] == '-') {
        // The offset must be exactly the last six characters, which also keeps the Digits calls
        // within the text.
        if (text.size() - pos != 6 || text[pos + 3] != ':') return std::nullopt;
        int oh = Digits(text, pos + 1, 2), om = Digits(text, pos + 4, 2);
        if (oh < 0 || om < 0 || oh > 23 || om > 59) return std::nullopt;
        // The offset is how far local time is ahead of UTC, so it is subtracted below:
        // 12:00:00+02:00 gives 7200 and becomes 10:00:00 UTC.
        offsetSeconds = (oh * 3600 + om * 60) * (text[pos] == '-' ? -1 : 1);
        pos += 6;
    } else {
        return std::nullopt;
    }
    // Refuses anything after the zone, such as a second Z.
    if (pos != text.size()) return std::nullopt;
    // A leap second reads as the last second of its minute.
    int64_t seconds = static_cast<int64_t>(sys_days{ymd}.time_since_epoch().count()) * 86400 + h * 3600 + mi * 60 +
                      (s == 60 ? 59 : s) - offsetSeconds;
    // The time point holds nanoseconds in 64 bits (about 1678 to 2262): refuse what does not fit.
    constexpr int64_t limit = std::numeric_limits<int64_t>::max() / 1000000000 - 1;
    // The limit sits one second inside the range, so adding a fraction of under a second cannot
    // overflow the nanosecond count.
    if (seconds > limit || seconds < -limit) return std::nullopt;
    // If the time point's tick is coarser than a nanosecond, the finer digits are cut off here.
    auto since = duration_cast<NakamaTimePoint::duration>(std::chrono::seconds(seconds) + nanoseconds(fractionNs));
    return NakamaTimePoint(since);
}

}  // namespace NakamaJson
