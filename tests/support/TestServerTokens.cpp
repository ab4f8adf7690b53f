/*
 * Signs and verifies HS256 tokens and makes and checks ids. SignJwt and VerifyJwt share the same
 * HMAC and base64url helpers, so verifying means computing the signature again over the text
 * before the last dot and comparing the encoded forms. The claims are decoded only after that
 * comparison succeeds.
 */
#include "tests/support/TestServerTokens.h"

#include <cctype>

#include <openssl/crypto.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include "sdk/nakama/NakamaJson.h"

namespace detail {

namespace {

// Returns the raw digest, 32 bytes for SHA-256, which may hold zero bytes; the length is therefore
// passed on explicitly.
std::string HmacSha256(std::string_view data, const std::string& key) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
         data.size(), digest, &length);
    return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace

std::string Base64UrlEncode(std::string_view bytes) {
    // Base64url in a JWT carries no padding: one byte encodes to four characters ending in "==",
    // and two remain.
    std::string text = NakamaJson::Base64Encode(bytes);
    while (!text.empty() && text.back() == '=') text.pop_back();
    for (char& c : text) {
        if (c == '+') c = '-';
        else if (c == '/') c = '_';
    }
    return text;
}

std::string SignJwt(const nlohmann::json& claims, const std::string& key) {
    std::string signingInput = Base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})") + "." + Base64UrlEncode(claims.dump());
    return signingInput + "." + Base64UrlEncode(HmacSha256(signingInput, key));
}

std::optional<nlohmann::json> VerifyJwt(const std::string& token, const std::string& key) {
    size_t lastDot = token.rfind('.');
    if (lastDot == std::string::npos) return std::nullopt;
    std::string signingInput = token.substr(0, lastDot);
    std::string expected = Base64UrlEncode(HmacSha256(signingInput, key));
    std::string given = token.substr(lastDot + 1);
    // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both.
    // Its running time does not depend on where they differ.
    if (given.size() != expected.size() || CRYPTO_memcmp(given.data(), expected.data(), given.size()) != 0) {
        return std::nullopt;
    }
    size_t firstDot = signingInput.find('.');
    if (firstDot == std::string::npos) return std::nullopt;
    auto text = NakamaJson::Base64Decode(std::string_view(signingInput).substr(firstDot + 1));
    if (!text) return std::nullopt;
    auto claims = NakamaJson::Parse(*text);
    if (!claims || !claims->is_object()) return std::nullopt;
    return claims;
}

bool IsUuid(std::string_view text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // Fails both for a missing dash at the four positions and for a dash anywhere else.
        if (dash != (text[i] == '-')) return false;
        // The cast matters: isxdigit is undefined for the negative values a plain char can have.
        if (!dash && !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::string NewUuid() {
    unsigned char bytes[16];
    RAND_bytes(bytes, sizeof bytes);
    // Sets the version 4 and variant bits of a random UUID: 0xAB in byte 6 becomes 0x4B, and 0xFF
    // in byte 8 becomes 0xBF.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 form that IsUuid accepts.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 15];
    }
    return out;
}

}  // namespace detail
