/*
 * Encrypts and decrypts short strings with an authenticated cipher through OpenSSL's EVP
 * interface, and manages the key both directions use. Seal and Open share Start, which readies a
 * context and feeds in the associated data before the value itself is processed. Both rely on the
 * same byte layout, so a change to one must be mirrored in the other. Failures come back as an
 * empty optional that gives no reason.
 */
#include "engine/storage/AesGcm.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <cstring>
#include <memory>

namespace detail {

namespace {

// Seal writes this as the first byte and Open compares it before decrypting, so values with
// another version byte are refused.
constexpr unsigned char kVersion = 1;

struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

// OpenSSL counts in int; our values are short, but nothing beyond int may reach it.
bool FitsInt(std::size_t size) { return size <= static_cast<std::size_t>(INT_MAX) - kGcmTagBytes - 64; }

// Sets the cipher up in either direction (1 seals, 0 opens) and feeds it the associated data.
bool Start(EVP_CIPHER_CTX* context, int seal, const AesKey& key, const unsigned char* nonce,
           std::string_view associated) {
    int length = 0;
    // The cipher is chosen first without key or nonce, because the nonce length must be set before
    // the nonce is read. The null output pointer marks the update's input as associated data:
    // authenticated, not encrypted.
    return EVP_CipherInit_ex(context, EVP_aes_256_gcm(), nullptr, nullptr, nullptr, seal) == 1 &&
           EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kGcmNonceBytes), nullptr) == 1 &&
           EVP_CipherInit_ex(context, nullptr, nullptr, key.Data(), nonce, seal) == 1 &&
           EVP_CipherUpdate(context, nullptr, &length, Bytes(associated), static_cast<int>(associated.size())) == 1;
}

}  // namespace

std::optional<AesKey> AesKey::FromBytes(std::string_view keyBytes) {
    AesKey key;
    if (keyBytes.size() != key.bytes.size()) return std::nullopt;
    std::memcpy(key.bytes.data(), keyBytes.data(), key.bytes.size());
    // AesKey declares copies but no moves, so the optional receives a copy and the destructor
    // wipes this local one.
    return key;
}

AesKey::~AesKey() { OPENSSL_cleanse(bytes.data(), bytes.size()); }

std::optional<AesKey> AesKey::Generate() {
    AesKey key;
    if (RAND_bytes(key.bytes.data(), static_cast<int>(key.bytes.size())) != 1) return std::nullopt;
    return key;
}

std::optional<std::string> Seal(const AesKey& key, std::string_view plaintext, std::string_view associated) {
    if (!FitsInt(plaintext.size()) || !FitsInt(associated.size())) return std::nullopt;
    // For 5 bytes of plaintext this is 1 + 12 + 5 + 16 = 34 bytes, with the nonce at 1, the body
    // at 13 and the tag at 18.
    std::string sealed(1 + kGcmNonceBytes + plaintext.size() + kGcmTagBytes, '\0');
    sealed[0] = static_cast<char>(kVersion);
    unsigned char* nonce = Bytes(sealed) + 1;
    unsigned char* body = nonce + kGcmNonceBytes;
    unsigned char* tag = body + plaintext.size();
    if (RAND_bytes(nonce, static_cast<int>(kGcmNonceBytes)) != 1) return std::nullopt;

    Context context(EVP_CIPHER_CTX_new());
    int length = 0;
    if (!context || !Start(context.get(), 1, key, nonce, associated) ||
        EVP_EncryptUpdate(context.get(), body, &length, Bytes(plaintext), static_cast<int>(plaintext.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), body + length, &length) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kGcmTagBytes), tag) != 1) {
        return std::nullopt;
    }
    return sealed;
}

std::optional<std::string> Open(const AesKey& key, std::string_view sealed, std::string_view associated) {
    // An empty plaintext seals to 29 bytes. Refusing anything shorter also keeps the subtraction
    // for bodySize from wrapping.
    if (sealed.size() < 1 + kGcmNonceBytes + kGcmTagBytes || static_cast<unsigned char>(sealed[0]) != kVersion) {
        return std::nullopt;
    }
    if (!FitsInt(sealed.size()) || !FitsInt(associated.size())) return std::nullopt;
    const auto* nonce = Bytes(sealed) + 1;
    const auto* body = nonce + kGcmNonceBytes;
    const std::size_t bodySize = sealed.size() - 1 - kGcmNonceBytes - kGcmTagBytes;
    // The tag is handed to OpenSSL through a non-const pointer; give it a copy.
    unsigned char tag[kGcmTagBytes];
    std::memcpy(tag, body + bodySize, kGcmTagBytes);

    std::string plaintext(bodySize, '\0');
    Context context(EVP_CIPHER_CTX_new());
    int length = 0;
    // The final call is what compares the tag, so the tag must be set before it and the plaintext
    // returned only after it succeeds.
    if (!context || !Start(context.get(), 0, key, nonce, associated) ||
        EVP_DecryptUpdate(context.get(), Bytes(plaintext), &length, body, static_cast<int>(bodySize)) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kGcmTagBytes), tag) != 1 ||
        EVP_DecryptFinal_ex(context.get(), Bytes(plaintext) + length, &length) != 1) {
        // Whatever was decrypted before the tag check failed must not be used or left behind.
        OPENSSL_cleanse(plaintext.data(), plaintext.size());
        return std::nullopt;
    }
    return plaintext;
}

}  // namespace detail
