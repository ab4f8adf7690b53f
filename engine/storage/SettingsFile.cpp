/*
 * Converts typed settings to JSON text and back, including values JSON cannot hold directly: text
 * that is not UTF-8 travels as hex, and NaN and the infinities as words. DecodeSettings first
 * checks the document as a whole, where a fault refuses everything, then each entry by itself,
 * where a fault only adds a line to the skipped list. What EncodeText and EncodeFloat write must
 * stay readable by DecodeText and DecodeFloat.
 */
#include "engine/storage/SettingsFile.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/storage/Hex.h"

using nlohmann::json;

namespace detail {

namespace {

// Written into each file and required when reading: after a change here, DecodeSettings refuses
// files that carry the old number.
constexpr int kFormat = 1;

json EncodeText(const std::string& text) {
    if (IsValidUtf8(text)) return text;
    // The single byte 0xff becomes {"hex":"ff"}. The object form keeps it apart from ordinary text
    // that happens to read "ff".
    return json{{"hex", HexEncode(text)}};
}

std::optional<std::string> DecodeText(const json& node) {
    if (node.is_string()) return node.get<std::string>();
    if (node.is_object() && node.size() == 1 && node.contains("hex") && node["hex"].is_string()) {
        return HexDecode(node["hex"].get_ref<const std::string&>());
    }
    return std::nullopt;
}

json EncodeFloat(float value) {
    // JSON has no NaN or infinity, and the library would write null, which DecodeFloat does not
    // accept.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // A double holds every finite float exactly, so the cast back in DecodeFloat gives the same
    // number.
    return static_cast<double>(value);
}

std::optional<float> DecodeFloat(const json& node) {
    if (node.is_number()) {
        const double value = node.get<double>();
        // A finite double beyond float's range would turn into an infinity nobody stored.
        if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
        return static_cast<float>(value);
    }
    if (node.is_string()) {
        const auto& text = node.get_ref<const std::string&>();
        if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (text == "inf") return std::numeric_limits<float>::infinity();
        if (text == "-inf") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

std::optional<std::int32_t> DecodeInt(const json& node) {
    // This test must come first, because is_number_integer is also true for unsigned numbers. Read
    // as int64, 18446744073709551615 would turn into -1 and pass the range check below. Here
    // 2147483648 is refused, not wrapped.
    if (node.is_number_unsigned()) {
        const auto value = node.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
        return static_cast<std::int32_t>(value);
    }
    if (node.is_number_integer()) {
        const auto value = node.get<std::int64_t>();
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(value);
    }
    // Fractional notation ends here too: 3.0 is a floating-point number to the parser, not an
    // integer.
    return std::nullopt;
}

json EncodeEntry(const std::string& key, const StoredValue& value) {
    json entry;
    entry["key"] = EncodeText(key);
    if (const auto* text = std::get_if<std::string>(&value)) {
        entry["type"] = "string";
        entry["value"] = EncodeText(*text);
    } else if (const auto* number = std::get_if<std::int32_t>(&value)) {
        entry["type"] = "int";
        entry["value"] = *number;
    } else {
        // The last branch assumes a float, and std::get throws for anything else. A further type
        // in StoredValue needs its own branch here and in DecodeValue.
        entry["type"] = "float";
        entry["value"] = EncodeFloat(std::get<float>(value));
    }
    return entry;
}

// The type name picks the decoder and nothing is converted across types: the number 5 under
// "string" gives nothing, as does an unknown type name.
std::optional<StoredValue> DecodeValue(const std::string& type, const json& node) {
    if (type == "string") {
        if (auto text = DecodeText(node)) return StoredValue(std::move(*text));
    } else if (type == "int") {
        if (auto number = DecodeInt(node)) return StoredValue(*number);
    } else if (type == "float") {
        if (auto number = DecodeFloat(node)) return StoredValue(*number);
    }
    return std::nullopt;
}

// The entry's key, when at least that could be read, helps the log line.
std::string Describe(std::size_t index, const std::optional<std::string>& key, std::string_view why) {
    std::string text = "entry " + std::to_string(index);
    if (key && IsValidUtf8(*key)) text += " (\"" + *key + "\")";
    text += ": ";
    text += why;
    return text;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    // Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. The JSON writer
    // refuses exactly these, so anything passing here can be written as a plain string.
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        // Bounds for the second byte only; later bytes use the full 0x80 to 0xbf. Four lead bytes
        // narrow them: e0 80 would be an overlong form, ed a0 a surrogate (U+D800 upward), f0 80
        // overlong again, and f4 90 above U+10FFFF.
        unsigned char low = 0x80;
        unsigned char high = 0xbf;
        if (c >= 0xc2 && c <= 0xdf) {
            length = 2;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
            if (c == 0xe0) low = 0xa0;
            if (c == 0xed) high = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
            if (c == 0xf0) low = 0x90;
            if (c == 0xf4) high = 0x8f;
        } else {
            // Bytes 80 to bf can only continue a character, c0 and c1 could only start overlong
            // forms, and f5 upward lies beyond Unicode.
            return false;
        }
        // Must precede the reads below, which would otherwise run past the end on a cut-off
        // character. Since i < n, the subtraction cannot wrap.
        if (n - i < static_cast<std::size_t>(length)) return false;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high) return false;
        for (int k = 2; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if (next < 0x80 || next > 0xbf) return false;
        }
        i += static_cast<std::size_t>(length);
    }
    return true;
}

std::string EncodeSettings(const StoredValues& values) {
    // One entry per line keeps the file readable and a damaged part easy to spot.
    std::string text = "{\"format\":" + std::to_string(kFormat) + ",\"entries\":[";
    bool first = true;
    for (const auto& [key, value] : values) {
        // The comma goes before each entry but the first, so none trails the last. With no entries
        // the list is just a line break, which is still valid JSON.
        text += first ? "\n" : ",\n";
        text += EncodeEntry(key, value).dump();
        first = false;
    }
    text += "\n]}\n";
    return text;
}

std::optional<DecodedSettings> DecodeSettings(std::string_view bytes, std::string* error) {
    json document;
    try {
        // Empty input throws as well, so an empty file is reported as an error and not as a file
        // without settings.
        document = json::parse(bytes.begin(), bytes.end());
    } catch (const json::exception& e) {
        if (error) *error = std::string("not valid JSON (") + e.what() + ")";
        return std::nullopt;
    }
    if (!document.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    const auto format = document.find("format");
    // The type is checked before get, which would throw on a string. Both 1.0 and "1" are refused.
    if (format == document.end() || !format->is_number_integer() || format->get<std::int64_t>() != kFormat) {
        if (error) *error = "no known \"format\"";
        return std::nullopt;
    }
    const auto entries = document.find("entries");
    if (entries == document.end() || !entries->is_array()) {
        if (error) *error = "no \"entries\" list";
        return std::nullopt;
    }

    DecodedSettings decoded;
    std::size_t index = 0;
    for (const auto& entry : *entries) {
        // Counted before any continue, so log lines give the entry's place in the file from zero,
        // skipped entries included.
        const std::size_t at = index++;
        if (!entry.is_object()) {
            decoded.skipped.push_back(Describe(at, std::nullopt, "not an object"));
            continue;
        }
        const auto keyNode = entry.find("key");
        const auto typeNode = entry.find("type");
        const auto valueNode = entry.find("value");
        std::optional<std::string> key;
        if (keyNode != entry.end()) key = DecodeText(*keyNode);
        if (!key) {
            decoded.skipped.push_back(Describe(at, std::nullopt, "no usable key"));
            continue;
        }
        if (typeNode == entry.end() || !typeNode->is_string() || valueNode == entry.end()) {
            decoded.skipped.push_back(Describe(at, key, "no type or no value"));
            continue;
        }
        auto value = DecodeValue(typeNode->get_ref<const std::string&>(), *valueNode);
        if (!value) {
            decoded.skipped.push_back(Describe(at, key, "a value that does not fit its type"));
            continue;
        }
        // When a key appears twice, the later usable entry wins; a later one that was skipped
        // leaves the earlier value in place.
        decoded.values.insert_or_assign(std::move(*key), std::move(*value));
    }
    return decoded;
}

}  // namespace detail
