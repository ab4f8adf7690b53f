#pragma once
// A JSON number read into a C++ number only when it fits: the library's own conversion of a
// float or a wider integer that does not fit the target is undefined or wraps, and a server's
// record can hold any number. A value that is not a number is left to the library's type check.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

template <typename T, typename Json>
[[nodiscard]] bool JsonNumberFits(const Json& value) {
    using Limits = std::numeric_limits<T>;
    if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) return true;
        const double v = value.template get<double>();
        return std::isfinite(v) && std::fabs(v) <= static_cast<double>(Limits::max());
    } else {
        static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
        if (value.is_number_unsigned()) return value.template get<uint64_t>() <= static_cast<uint64_t>(Limits::max());
        if (value.is_number_integer()) {
            const auto v = value.template get<int64_t>();
            if (v < 0) return Limits::is_signed && v >= static_cast<int64_t>(Limits::min());
            return static_cast<uint64_t>(v) <= static_cast<uint64_t>(Limits::max());
        }
        if (value.is_number_float()) {
            const double v = value.template get<double>();
            return std::isfinite(v) && v >= static_cast<double>(Limits::min()) &&
                   v < static_cast<double>(Limits::max()) + 1.0;
        }
        return true;
    }
}

// value.get<T>(), refusing a number that does not fit T with the library's out-of-range error
// (406), `what` named in its message.
template <typename T, typename Json>
[[nodiscard]] T JsonNumberAs(const Json& value, const std::string& what) {
    if (!JsonNumberFits<T>(value)) throw Json::out_of_range::create(406, what + " is out of range", &value);
    return value.template get<T>();
}

// object.value(key, fallback) with the number checked as JsonNumberAs checks it: the fallback
// when the key is missing, the library's type error when `object` is not an object or the value
// is not of T's kind.
template <typename Json, typename T>
[[nodiscard]] T JsonValueOr(const Json& object, const std::string& key, const T& fallback) {
    if (!object.is_object()) {
        throw Json::type_error::create(306, std::string("cannot use value() with ") + object.type_name(), &object);
    }
    const auto found = object.find(key);
    if (found == object.end()) return fallback;
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        return JsonNumberAs<T>(*found, key);
    } else {
        return found->template get<T>();
    }
}
