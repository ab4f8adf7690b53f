#pragma once
// AES-256-GCM sealing of short values. A sealed value is
//   version (1 byte) | nonce (12 bytes) | ciphertext | tag (16 bytes)
// with a fresh random nonce each time. The associated data binds a value to its place (the
// protected store passes the key name), so a sealed value copied under another name fails.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace detail {

inline constexpr std::size_t kAesKeyBytes = 32;
inline constexpr std::size_t kGcmNonceBytes = 12;
inline constexpr std::size_t kGcmTagBytes = 16;

// Zeroes itself when it goes, so the key does not linger in freed memory.
class AesKey {
public:
    ~AesKey();
    AesKey(const AesKey& other) = default;
    AesKey& operator=(const AesKey& other) = default;

    // A key from the system's random source; nothing when the source fails.
    [[nodiscard]] static std::optional<AesKey> Generate();
    // Nothing unless `keyBytes` holds exactly kAesKeyBytes.
    [[nodiscard]] static std::optional<AesKey> FromBytes(std::string_view keyBytes);

    [[nodiscard]] const unsigned char* Data() const { return bytes.data(); }
    [[nodiscard]] std::string_view View() const {
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }

private:
    AesKey() = default;

    std::array<unsigned char, kAesKeyBytes> bytes{};
};

// Nothing when the random source or the cipher fails.
[[nodiscard]] std::optional<std::string> Seal(const AesKey& key, std::string_view plaintext,
                                              std::string_view associated);
// Nothing when the value is malformed, was changed, or was sealed under another key or place.
[[nodiscard]] std::optional<std::string> Open(const AesKey& key, std::string_view sealed,
                                              std::string_view associated);

}  // namespace detail
