#pragma once
// Stored values that must not lie on the disk in clear text (the game-server session). Each value
// is sealed with AES-256-GCM under a key made once per installation and kept, owner-only, in the
// data folder; the sealed values live in a stored-settings file of their own. A value that fails
// to open (changed on disk, moved under another name, or sealed under a key since replaced)
// reads as missing, with an error line in the console. Like the stored settings, the file keeps a
// backup one save back (protected.json.bak), so a damaged file does not lose the session.
//
// Like StoredSettings: Set* changes memory (sealed at once), Save writes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/AesGcm.h"
#include "engine/storage/StoredSettings.h"

class ProtectedStore {
public:
    // The store in the data folder ("protected.json", key in "protected.key"), opened at first use.
    [[nodiscard]] static ProtectedStore& Shared();
    static void ResetShared();

    ProtectedStore(std::filesystem::path valuesFile, std::filesystem::path keyFile);
    ProtectedStore(const ProtectedStore&) = delete;
    ProtectedStore& operator=(const ProtectedStore&) = delete;

    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // Refused, with an error line, only when no key could be had or the cipher fails: the value
    // is then not stored at all rather than stored in clear.
    void SetString(std::string_view key, std::string_view value);

    // True only for a value that opens.
    [[nodiscard]] bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    FileStatus Save();
    // As StoredSettings: the save begun now and written meanwhile, then waited for.
    void StartSave();
    FileStatus FinishSave();

    [[nodiscard]] const std::filesystem::path& File() const { return sealed.File(); }

private:
    [[nodiscard]] std::optional<std::string> Open(std::string_view key) const;

    StoredSettings sealed;
    std::optional<detail::AesKey> key;
};
