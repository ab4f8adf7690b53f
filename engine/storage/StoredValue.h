#pragma once
// A stored setting's value keeps the type it was written with: reading it as another type gives
// the caller's default, as players' settings stores on phones do.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

using StoredValue = std::variant<std::string, std::int32_t, float>;
using StoredValues = std::map<std::string, StoredValue, std::less<>>;
