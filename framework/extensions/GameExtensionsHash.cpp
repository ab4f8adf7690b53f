// GameExtensions: SHA-256 of a text.
#include <openssl/evp.h>

#include <stdexcept>

#include "framework/extensions/GameExtensionsHash.h"

// OpenSSL hashes the whole text in one call. An empty text is hashed like any other.
std::array<uint8_t, 32> GameExtensions::GetHash(std::string_view text) {
    std::array<uint8_t, 32> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != digest.size()) {
        // Thrown rather than returned, so no caller takes a zeroed or short digest for a real one.
        throw std::runtime_error("SHA-256 failed");
    }
    return digest;
}

std::string GameExtensions::GetHashString(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(64);
    // The high half comes first: byte 0xAF gives index 10, "A", then index 15, "F".
    for (const uint8_t byte : GetHash(text)) {
        out += hex[byte >> 4];
        out += hex[byte & 0x0F];
    }
    return out;
}

// Eight digits are 32 bits, so two different texts can, rarely, share a tag.
std::string GameExtensions::ShortHashString(std::string_view text) { return GetHashString(text).substr(0, 8); }
