#pragma once
// The game's stored settings: a persistent store of strings, 32-bit ints and floats by key.
//
// Set* and Delete* change memory only and are visible to the next Get at once; Save writes the
// whole store to its file atomically and durably (see AtomicFile). Nothing is written on its own,
// so the app saves at quit and the game saves where its data must not be lost. Reading a key as
// another type than it was stored with gives the default.
//
// Every save also writes a copy of the same values to the backup. A missing file starts from the
// backup. A file that cannot be read is moved aside with an error line in the console and the
// store starts empty, or from the backup when that one is whole; a backup that cannot
// be read either is moved aside too, so no later save replaces it. No bytes in the file can
// make loading fail.
#include <cstdint>
#include <filesystem>
#include <future>
#include <string>
#include <string_view>
#include <utility>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/StoredValue.h"

class StoredSettings {
public:
    // The store in the data folder ("settings.json"), opened at first use.
    [[nodiscard]] static StoredSettings& Shared();
    // Drops the shared store without saving; the next Shared() opens it again from the data
    // folder as it is then. For tests, and for the app after it changes the data folder.
    static void ResetShared();

    // Loads `file` when it exists. An empty path gives a store that lives in memory only. `name`
    // says which store this is in its log lines ("Stored settings", "Protected store").
    explicit StoredSettings(std::filesystem::path file, std::string name = "Stored settings");
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;
    // Waits for a save StartSave began (and logs how it ended).
    ~StoredSettings();

    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    [[nodiscard]] std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const;

    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);

    [[nodiscard]] bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store when it changed since the last save. A failure is logged and returned; the
    // changes stay in memory and the next Save tries again.
    FileStatus Save();

    // Save in two halves, for a caller with other work to do meanwhile: StartSave takes the values
    // as they are now and writes them, exactly as Save would, on a writer thread; FinishSave
    // waits for that write of the file and gives its outcome, logged and retried later as Save's
    // is. The backup copy, written after the file, may still be under way when FinishSave
    // returns. With no write under way, FinishSave is Save. Any other Save, StartSave or the
    // store's end waits for the whole write (backup copy included) first, so writes reach the
    // files in the order they were made.
    void StartSave();
    FileStatus FinishSave();

    // A started save counts as unsaved until it is finished.
    [[nodiscard]] bool HasUnsavedChanges() const { return dirty || fileWritten.valid(); }
    [[nodiscard]] const std::filesystem::path& File() const { return file; }
    [[nodiscard]] const StoredValues& Values() const { return values; }

    // Where the copy of the last save is kept and where a damaged file is moved.
    [[nodiscard]] static std::filesystem::path BackupOf(const std::filesystem::path& file);
    static constexpr std::string_view kAsideTag = "unreadable";

private:
    void Load();
    void Set(std::string_view key, StoredValue value);
    [[nodiscard]] bool RestoreFromBackup();
    // Why no save can be made now, in words for the log; empty when one can.
    [[nodiscard]] std::string SaveRefusal() const;
    // Logs the outcome of a write (the file's status, and what became of the backup copy).
    FileStatus Finish(std::pair<FileStatus, std::string> written);
    // Waits for the whole write StartSave began and logs its outcome.
    FileStatus FinishWrite();

    std::filesystem::path file;
    std::string name;
    StoredValues values;
    bool dirty = false;
    // Set when a damaged file could not be moved aside: saving would then destroy it.
    std::string saveRefusedBecause;
    // The write StartSave began, while it has not been waited for: the whole of it, and the
    // file's part alone (what FinishSave waits for).
    std::future<std::pair<FileStatus, std::string>> writing;
    std::future<FileStatus> fileWritten;
};
