/*
 * Settles on one device id and keeps it in two places, the id file and the protected store, so
 * that either can restore the other. Load leaves reading, checking and making the file to
 * LoadOrCreateInstallationFile, steered by two callbacks, then brings the protected copy in line
 * with the id that came back. Shared does this once and keeps the result for the whole run.
 */
#include "engine/storage/DeviceId.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <optional>
#include <random>

#include "engine/Console.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Hex.h"
#include "engine/storage/InstallationFile.h"
#include "engine/storage/ProtectedStore.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "device-id";
constexpr const char* kCopyKey = "K_DeviceId";
// Two hex digits per digest byte: 2 * 32 = 64 characters.
constexpr std::size_t kIdLength = 2 * SHA256_DIGEST_LENGTH;

std::string IdFromSeed(std::string_view seed) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(seed.data()), seed.size(), digest);
    return detail::HexEncode({reinterpret_cast<const char*>(digest), sizeof digest});
}

std::optional<std::string> MakeId() {
    unsigned char seed[32];
    if (RAND_bytes(seed, sizeof seed) != 1) return std::nullopt;
    return IdFromSeed({reinterpret_cast<const char*>(seed), sizeof seed});
}

// The file holds the id and a newline; an id written by hand without one is accepted too.
std::string_view WithoutNewline(std::string_view text) {
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    return text;
}

}  // namespace

bool DeviceId::IsWellFormed(std::string_view id) {
    if (id.size() != kIdLength) return false;
    for (const char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string DeviceId::Load(const fs::path& folder, ProtectedStore* copies) {
    std::optional<std::string> stored;
    if (!folder.empty()) {
        detail::InstallationFileRules rules;
        rules.what = "the device id";
        rules.isWellFormed = [](std::string_view bytes) { return IsWellFormed(WithoutNewline(bytes)); };
        // Runs only when the file is missing or was moved aside as damaged, so a good file wins
        // over the copy. An absent copy reads as an empty string, fails the length check and falls
        // through to a fresh id.
        rules.make = [copies]() -> std::optional<std::string> {
            if (copies) {
                if (std::string copy = copies->GetString(kCopyKey); IsWellFormed(copy)) {
                    Console::Warning("Device id: restored from its protected copy");
                    return copy + "\n";
                }
            }
            auto id = MakeId();
            if (id) *id += "\n";
            return id;
        };
        stored = detail::LoadOrCreateInstallationFile(folder / kFileName, rules);
    }
    if (stored) {
        std::string id(WithoutNewline(*stored));
        // Compared first, so a run whose copy already matches saves nothing. A failed save does
        // not change the result, since the file already holds the id.
        if (copies && copies->GetString(kCopyKey) != id) {
            copies->SetString(kCopyKey, id);
            if (const FileStatus saved = copies->Save(); !saved) {
                Console::Error("Device id: its protected copy was not saved: " + saved.error);
            }
        }
        return id;
    }

    Console::Error("Device id: none could be kept, using one for this run only");
    if (auto id = MakeId()) return *id;
    // The system's random source failed as well; std::random_device still gives a usable id.
    std::random_device device;
    std::string seed;
    for (int i = 0; i < 8; ++i) {
        const auto word = device();
        seed.append(reinterpret_cast<const char*>(&word), sizeof word);
    }
    return IdFromSeed(seed);
}

const std::string& DeviceId::Shared() {
    // The static's initialiser runs once, even when several threads arrive together. Without a
    // folder, the empty path makes Load skip the file, and no store is passed.
    static const std::string id = [] {
        std::string error;
        const auto folder = DataFolder::Ensure(&error);
        if (!folder) Console::Error("Device id: no data folder (" + error + ")");
        return Load(folder ? *folder : fs::path(), folder ? &ProtectedStore::Shared() : nullptr);
    }();
    return id;
}
