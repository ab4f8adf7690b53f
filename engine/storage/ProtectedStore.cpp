/*
 * Keeps named strings encrypted at rest: writing seals a value with AES-256-GCM, turns it into hex
 * and hands it to the underlying store `sealed`; reading runs the same path backwards. Both
 * directions need the same key and the same associated data. Nothing decrypted is cached, so
 * looking up a present name opens its value afresh. Changes reach the file through the save calls,
 * which pass straight to `sealed`.
 */
#include "engine/storage/ProtectedStore.h"

#include <openssl/crypto.h>

#include <memory>
#include <utility>

#include "engine/Console.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Hex.h"
#include "engine/storage/InstallationFile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kValuesFileName = "protected.json";
constexpr const char* kKeyFileName = "protected.key";

std::unique_ptr<ProtectedStore>& SharedSlot() {
    static std::unique_ptr<ProtectedStore> shared;
    return shared;
}

// What each sealed value is bound to: this store and the value's key name.
std::string AssociatedData(std::string_view key) {
    // Part of what the GCM tag covers: change this text and values sealed earlier no longer open.
    // For the name "token" the data is this line followed by "token".
    std::string data = "pemtar protected value\n";
    data += key;
    return data;
}

std::optional<detail::AesKey> LoadKey(const fs::path& keyFile) {
    // Shared passes an empty path when there is no data folder; that goes straight to the key for
    // this run.
    if (!keyFile.empty()) {
        detail::InstallationFileRules rules;
        rules.what = "the protected store's key";
        // Length is all that can be checked, as any 32 bytes could be a key.
        rules.isWellFormed = [](std::string_view bytes) { return bytes.size() == detail::kAesKeyBytes; };
        rules.make = []() -> std::optional<std::string> {
            auto fresh = detail::AesKey::Generate();
            if (!fresh) return std::nullopt;
            return std::string(fresh->View());
        };
        rules.ownerOnly = true;
        if (auto bytes = detail::LoadOrCreateInstallationFile(keyFile, rules)) {
            auto key = detail::AesKey::FromBytes(*bytes);
            // `key` holds its own copy by now, so the string's bytes can be wiped.
            OPENSSL_cleanse(bytes->data(), bytes->size());
            return key;
        }
    }
    // Values are still sealed, never kept in clear; they just cannot be opened in a later run.
    Console::Error("Protected store: no lasting key, using one for this run only");
    return detail::AesKey::Generate();
}

}  // namespace

ProtectedStore& ProtectedStore::Shared() {
    auto& shared = SharedSlot();
    if (!shared) {
        std::string error;
        const auto folder = DataFolder::Ensure(&error);
        if (!folder) Console::Error("Protected store: kept in memory only (" + error + ")");
        shared = folder ? std::make_unique<ProtectedStore>(*folder / kValuesFileName, *folder / kKeyFileName)
                        : std::make_unique<ProtectedStore>(fs::path(), fs::path());
    }
    return *shared;
}

// References obtained from Shared dangle after this; the next call builds a new store.
void ProtectedStore::ResetShared() { SharedSlot().reset(); }

ProtectedStore::ProtectedStore(fs::path valuesFile, fs::path keyFile)
    : sealed(std::move(valuesFile), "Protected store"), key(LoadKey(keyFile)) {}

std::optional<std::string> ProtectedStore::Open(std::string_view name) const {
    if (!sealed.HasKey(name)) return std::nullopt;
    const std::string text = sealed.GetString(name);
    std::optional<std::string> value;
    if (key) {
        if (const auto bytes = detail::HexDecode(text)) value = detail::Open(*key, *bytes, AssociatedData(name));
    }
    if (!value) {
        Console::Error("Protected store: the value of \"" + std::string(name) +
                       "\" could not be opened (changed, or sealed under another key); reading it as missing");
    }
    return value;
}

std::string ProtectedStore::GetString(std::string_view name, std::string_view defaultValue) const {
    auto value = Open(name);
    // A stored empty string comes back as empty, not as the default.
    return value ? std::move(*value) : std::string(defaultValue);
}

void ProtectedStore::SetString(std::string_view name, std::string_view value) {
    std::optional<std::string> bytes;
    if (key) bytes = detail::Seal(*key, value, AssociatedData(name));
    // Leaving here keeps any earlier value of this name.
    if (!bytes) {
        Console::Error("Protected store: could not seal the value of \"" + std::string(name) + "\"; it was not stored");
        return;
    }
    // A 5-byte value seals to 1 + 12 + 5 + 16 = 34 bytes, stored as 68 digits.
    sealed.SetString(name, detail::HexEncode(*bytes));
}

bool ProtectedStore::HasKey(std::string_view name) const {
    if (!sealed.HasKey(name)) return false;
    // A value that cannot be opened counts as absent, matching GetString.
    return Open(name).has_value();
}

// Needs no key, so unreadable values can be deleted too.
void ProtectedStore::DeleteKey(std::string_view name) { sealed.DeleteKey(name); }

void ProtectedStore::DeleteAll() { sealed.DeleteAll(); }

FileStatus ProtectedStore::Save() { return sealed.Save(); }

void ProtectedStore::StartSave() { sealed.StartSave(); }

FileStatus ProtectedStore::FinishSave() { return sealed.FinishSave(); }
