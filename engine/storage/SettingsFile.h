#pragma once
// The on-disk form of the stored settings: a JSON document with a type tag per value.
//
//   {"format": 1, "entries": [{"key": "volume", "type": "float", "value": 0.5}, ...]}
//
// "type" is "string", "int" (32-bit) or "float". A key or string that is not valid UTF-8 (JSON
// cannot hold it) is written as {"hex": "..."} with its bytes; a float that JSON cannot hold is
// written as "nan", "inf" or "-inf". Entries are a list rather than an object for the same reason.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/StoredValue.h"

namespace detail {

struct DecodedSettings {
    StoredValues values;
    std::vector<std::string> skipped;  // why each unusable entry was left out, for the log
};

[[nodiscard]] std::string EncodeSettings(const StoredValues& values);

// Nothing when the bytes are not a settings document at all (`error` then says why); a document
// whose entries are partly unusable keeps the rest.
[[nodiscard]] std::optional<DecodedSettings> DecodeSettings(std::string_view bytes, std::string* error);

[[nodiscard]] bool IsValidUtf8(std::string_view text);

}  // namespace detail
