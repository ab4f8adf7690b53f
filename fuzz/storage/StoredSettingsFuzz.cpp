// The stored-settings file and the protected store's sealed values come from the disk, where
// anything may have happened to them. Decoding must never crash, whatever decodes must write
// back to the same values, and no sealed value may open under a key it was not made with.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/storage/AesGcm.h"
#include "engine/storage/SettingsFile.h"

namespace {

bool SameValue(const StoredValue& a, const StoredValue& b) {
    if (a.index() != b.index()) return false;
    if (const auto* x = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*x) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

bool SameValues(const StoredValues& a, const StoredValues& b) {
    if (a.size() != b.size()) return false;
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
        if (x->first != y->first || !SameValue(x->second, y->second)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    std::string error;
    if (auto decoded = detail::DecodeSettings(bytes, &error)) {
        const std::string written = detail::EncodeSettings(decoded->values);
        auto again = detail::DecodeSettings(written, &error);
        if (!again || !again->skipped.empty() || !SameValues(decoded->values, again->values)) std::abort();
    }

    static const auto key = detail::AesKey::FromBytes(std::string(detail::kAesKeyBytes, '\x2a'));
    if (detail::Open(*key, bytes, "K_NakamaSession")) std::abort();
    return 0;
}
