/*
 * Converts JSON values from the server into checked C++ values. The Read functions look up a
 * member and give the fallback when it is absent, otherwise they hand the value to the matching To
 * function, which converts it or throws ServerJsonError. Both integer widths share ToInteger, so
 * their rules differ only in range.
 */
#include "server/ServerJson.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace ServerJson {

namespace {

std::string Named(std::string_view what) { return "\"" + std::string(what) + "\""; }

// A whole number from a JSON value: an integer, a float with no fraction, or decimal text.
template <typename T>
T ToInteger(const json& value, std::string_view what, const char* typeName) {
    const auto fail = [&]() -> T {
        // The value is cut to 64 characters so that a large one cannot flood the error text.
        throw ServerJsonError(Named(what) + " is not a " + typeName + " integer: " + value.dump().substr(0, 64));
    };
    if (value.is_number_integer()) {
        // Unsigned values are compared as unsigned, since a huge one would turn negative as
        // int64_t. For 32 bits, 3000000000 exceeds 2147483647 and fails.
        if (value.is_number_unsigned()) {
            const auto v = value.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) return fail();
            return static_cast<T>(v);
        }
        const auto v = value.get<int64_t>();
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return fail();
        return static_cast<T>(v);
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // The upper bound is written as minus the minimum because the largest int64_t has no exact
        // double. For 32 bits that is 2147483648, itself excluded: 7.0 gives 7, while 7.5 and
        // 2147483648.0 fail.
        if (!std::isfinite(v) || std::floor(v) != v || v < static_cast<double>(std::numeric_limits<T>::min()) ||
            v >= -static_cast<double>(std::numeric_limits<T>::min())) {
            return fail();
        }
        return static_cast<T>(v);
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        T parsed{};
        const char* begin = text.data();
        const char* end = begin + text.size();
        // from_chars takes no leading plus, so it is skipped: "+12" gives 12. Leftover characters
        // fail, as in "12a", and so do spaces and numbers out of range.
        if (begin != end && *begin == '+') ++begin;
        auto [ptr, ec] = std::from_chars(begin, end, parsed);
        if (ec != std::errc{} || ptr != end || begin == end) return fail();
        return parsed;
    }
    return fail();
}

}  // namespace

json ParseObject(std::string_view text, std::string_view what) {
    // The last argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    json parsed = json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) throw ServerJsonError(Named(what) + " is not JSON");
    if (!parsed.is_object()) throw ServerJsonError(Named(what) + " is not a JSON object");
    return parsed;
}

bool IsAbsent(const json& object, std::string_view key) {
    auto it = object.find(key);
    return it == object.end() || it->is_null();
}

int32_t ToInt32(const json& value, std::string_view what) { return ToInteger<int32_t>(value, what, "32-bit"); }

int64_t ToInt64(const json& value, std::string_view what) { return ToInteger<int64_t>(value, what, "64-bit"); }

// Accepts true and false as text in any letter case; numbers, 0 and 1 included, throw.
bool ToBool(const json& value, std::string_view what) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (text == "true") return true;
        if (text == "false") return false;
    }
    throw ServerJsonError(Named(what) + " is not a boolean: " + value.dump().substr(0, 64));
}

// Numbers and booleans become their JSON text, so 12 gives "12"; null, lists and objects throw.
std::string ToText(const json& value, std::string_view what) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number() || value.is_boolean()) return value.dump();
    throw ServerJsonError(Named(what) + " is not a text");
}

// The fallback covers only a missing or null member; a value of the wrong kind throws.
int32_t ReadInt32(const json& object, std::string_view key, int32_t fallback) {
    return IsAbsent(object, key) ? fallback : ToInt32(object.at(std::string(key)), key);
}

int64_t ReadInt64(const json& object, std::string_view key, int64_t fallback) {
    return IsAbsent(object, key) ? fallback : ToInt64(object.at(std::string(key)), key);
}

bool ReadBool(const json& object, std::string_view key, bool fallback) {
    return IsAbsent(object, key) ? fallback : ToBool(object.at(std::string(key)), key);
}

std::string ReadString(const json& object, std::string_view key, std::string fallback) {
    return IsAbsent(object, key) ? std::move(fallback) : ToText(object.at(std::string(key)), key);
}

// A missing list gives none, while [] gives an empty list. One item that ToText rejects, such as
// null, fails the whole list.
std::optional<std::vector<std::string>> ReadStringList(const json& object, std::string_view key) {
    if (IsAbsent(object, key)) return std::nullopt;
    const auto& list = object.at(std::string(key));
    if (!list.is_array()) throw ServerJsonError(Named(key) + " is not a list");
    std::vector<std::string> texts;
    texts.reserve(list.size());
    for (const auto& item : list) texts.push_back(ToText(item, key));
    return texts;
}

}  // namespace ServerJson
