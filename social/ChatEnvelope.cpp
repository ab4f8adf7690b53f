/*
 * Writes and reads chat content in two layers of JSON. OfText and OfSticker encode the payload
 * into DATA, and ToJson encodes the whole envelope around it; Parse undoes the outer layer, and
 * Text or Sticker the inner one. Reading reports malformed content as an empty optional, so
 * callers need no exception handling for it.
 */
#include "social/ChatEnvelope.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Characters outside ASCII are written as they are; invalid UTF-8 is replaced, never thrown on.
std::string Compact(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::optional<Json> ParseObject(std::string_view text) {
    // The last argument turns exceptions off, so bad input comes back as a discarded value. Any
    // JSON value gets through, a bare string or number too; the callers check the kind they need.
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

}  // namespace

void to_json(Json& json, const StickerChatDataType& sticker) { json = Json{{"stickerName", sticker.stickerName}}; }

void from_json(const Json& json, StickerChatDataType& sticker) {
    // Throws when the member is missing or no string, unlike ChatEnvelope::Sticker, which checks
    // by hand and returns none.
    sticker.stickerName = json.at("stickerName").get<std::string>();
}

std::string ChatEnvelope::ToJson() const {
    Json envelope;
    envelope["TYPE"] = TYPE;
    envelope["DATA"] = DATA;
    return Compact(envelope);
}

// The text hi becomes "hi" with its quotes in DATA, and ToJson then escapes those quotes once
// more.
ChatEnvelope ChatEnvelope::OfText(const std::string& text) { return {std::string(kStringType), Compact(Json(text))}; }

ChatEnvelope ChatEnvelope::OfSticker(const StickerChatDataType& sticker) {
    return {std::string(StickerChatDataType::kTypeName), Compact(Json(sticker))};
}

std::optional<ChatEnvelope> ChatEnvelope::Parse(std::string_view content) {
    auto parsed = ParseObject(content);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    auto type = parsed->find("TYPE");
    auto data = parsed->find("DATA");
    // The end checks must stay first: an end iterator may not be dereferenced for the type checks.
    if (type == parsed->end() || data == parsed->end() || !type->is_string() || !data->is_string()) return std::nullopt;
    return ChatEnvelope{type->get<std::string>(), data->get<std::string>()};
}

std::optional<std::string> ChatEnvelope::Text() const {
    if (TYPE != kStringType) return std::nullopt;
    auto parsed = ParseObject(DATA);
    if (!parsed || !parsed->is_string()) return std::nullopt;
    return parsed->get<std::string>();
}

std::optional<StickerChatDataType> ChatEnvelope::Sticker() const {
    if (TYPE != StickerChatDataType::kTypeName) return std::nullopt;
    auto parsed = ParseObject(DATA);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    auto name = parsed->find("stickerName");
    if (name == parsed->end() || !name->is_string()) return std::nullopt;
    return StickerChatDataType(name->get<std::string>());
}
