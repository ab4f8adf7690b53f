#include "engine/storage/StoredSettings.h"

#include <bit>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/Console.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SettingsFile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "settings.json";

std::unique_ptr<StoredSettings>& SharedSlot() {
    static std::unique_ptr<StoredSettings> shared;
    return shared;
}

template <typename T>
const T* Find(const StoredValues& values, std::string_view key) {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

void LogSkipped(const std::string& name, const fs::path& file, const std::vector<std::string>& skipped) {
    for (const auto& why : skipped) Console::Warning(name + ": left out of " + file.string() + ", " + why);
}

}  // namespace

StoredSettings& StoredSettings::Shared() {
    auto& shared = SharedSlot();
    if (!shared) {
        std::string error;
        const auto folder = DataFolder::Ensure(&error);
        if (!folder) Console::Error("Stored settings: kept in memory only, they will not be saved (" + error + ")");
        shared = std::make_unique<StoredSettings>(folder ? *folder / kFileName : fs::path());
    }
    return *shared;
}

void StoredSettings::ResetShared() { SharedSlot().reset(); }

StoredSettings::StoredSettings(fs::path fileIn, std::string nameIn) : file(std::move(fileIn)), name(std::move(nameIn)) {
    if (!file.empty()) Load();
}

fs::path StoredSettings::BackupOf(const fs::path& settingsFile) { return fs::path(settingsFile.string() + ".bak"); }

void StoredSettings::Load() {
    AtomicFile::RemoveLeftovers(file);
    AtomicFile::RemoveLeftovers(BackupOf(file));
    const FileRead read = AtomicFile::Read(file);
    if (read.state == FileRead::State::Missing) {
        // Gone while its backup stayed (deleted by hand, or by a cleaner): the backup holds the
        // player's state, and the next save would otherwise put an empty one in its place.
        if (RestoreFromBackup()) {
            Console::Warning(name + ": " + file.string() + " is missing; starting from the backup " +
                             BackupOf(file).string());
        }
        return;
    }

    std::string why = read.error;
    if (read.state == FileRead::State::Read) {
        if (auto decoded = detail::DecodeSettings(read.bytes, &why)) {
            values = std::move(decoded->values);
            LogSkipped(name, file, decoded->skipped);
            return;
        }
    }

    std::string moveError;
    const auto aside = AtomicFile::MoveAside(file, kAsideTag, &moveError);
    if (!aside) {
        saveRefusedBecause = "the unreadable " + file.string() + " could not be moved aside (" + moveError + ")";
        Console::Error(name + ": could not read " + file.string() + " (" + why + "), and " + moveError +
                       "; starting empty and not saving over it");
        return;
    }
    Console::Error(name + ": could not read " + file.string() + " (" + why + "); kept it as " +
                   aside->string() + " and starting " +
                   (RestoreFromBackup() ? "from the backup " + BackupOf(file).string() : std::string("empty")));
}

bool StoredSettings::RestoreFromBackup() {
    const fs::path backup = BackupOf(file);
    const FileRead read = AtomicFile::Read(backup);
    if (read.state == FileRead::State::Missing) return false;
    std::string why = read.error;
    auto decoded = read.state == FileRead::State::Read ? detail::DecodeSettings(read.bytes, &why) : std::nullopt;
    if (!decoded) {
        // Kept for a look later: the next save would otherwise link the new file over it.
        std::string moveError;
        const auto aside = AtomicFile::MoveAside(backup, kAsideTag, &moveError);
        Console::Error(name + ": the backup " + backup.string() + " cannot be read either (" + why + "); " +
                       (aside ? "kept it as " + aside->string() : moveError));
        return false;
    }
    values = std::move(decoded->values);
    LogSkipped(name, backup, decoded->skipped);
    // Put the recovered values back in place now: with the main file gone, a run that ended
    // before its next save would otherwise start empty.
    dirty = true;
    (void)Save();
    return true;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* value = Find<std::string>(values, key);
    return value ? *value : std::string(defaultValue);
}

std::int32_t StoredSettings::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto* value = Find<std::int32_t>(values, key);
    return value ? *value : defaultValue;
}

float StoredSettings::GetFloat(std::string_view key, float defaultValue) const {
    const auto* value = Find<float>(values, key);
    return value ? *value : defaultValue;
}

void StoredSettings::Set(std::string_view key, StoredValue value) {
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), std::move(value));
        dirty = true;
        return;
    }
    // Rewriting a value with itself leaves nothing to save, so frequent flushes stay cheap. Floats
    // compare by bits: NaN equals itself here and -0 differs from 0.
    const bool same = it->second.index() == value.index() &&
                      (std::holds_alternative<float>(value)
                           ? std::bit_cast<std::uint32_t>(std::get<float>(it->second)) ==
                                 std::bit_cast<std::uint32_t>(std::get<float>(value))
                           : it->second == value);
    if (same) return;
    it->second = std::move(value);
    dirty = true;
}

void StoredSettings::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void StoredSettings::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }

void StoredSettings::SetFloat(std::string_view key, float value) { Set(key, value); }

bool StoredSettings::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void StoredSettings::DeleteKey(std::string_view key) {
    const auto it = values.find(key);
    if (it == values.end()) return;
    values.erase(it);
    dirty = true;
}

void StoredSettings::DeleteAll() {
    if (values.empty()) return;
    values.clear();
    dirty = true;
}

namespace {

// The file and then its backup copy; the second of the pair says what kept the backup from being
// written, for the main thread to log (this may run on the writer thread, which logs nothing).
// `fileDone`, when given, hears the file's outcome before the backup is begun.
std::pair<FileStatus, std::string> WriteWithBackup(const fs::path& file, const fs::path& backup,
                                                   const std::string& bytes,
                                                   std::promise<FileStatus>* fileDone = nullptr) {
    FileStatus status = AtomicFile::Replace(file, bytes);
    if (fileDone) fileDone->set_value(status);
    if (!status) return {std::move(status), {}};
    // The backup is a second whole copy of what was just saved, written after the file: a file
    // deleted or damaged later is restored without losing the last save, and a crash between the
    // two writes leaves the backup at the save before.
    auto copied = AtomicFile::Replace(backup, bytes);
    return {std::move(status), std::move(copied.error)};
}

}  // namespace

StoredSettings::~StoredSettings() {
    if (writing.valid()) (void)FinishWrite();
}

std::string StoredSettings::SaveRefusal() const {
    if (file.empty()) return "the store has no file";
    if (!saveRefusedBecause.empty()) return saveRefusedBecause;
    if (std::string error; !file.parent_path().empty() && !DataFolder::Create(file.parent_path(), &error)) return error;
    return {};
}

FileStatus StoredSettings::Finish(std::pair<FileStatus, std::string> written) {
    auto& [status, backupError] = written;
    if (!status) {
        Console::Error(name + ": not saved, " + status.error);
        dirty = true;  // the values are still in memory: the next save tries again
        return status;
    }
    if (!backupError.empty()) Console::Warning(name + ": saved without a backup copy, " + backupError);
    return status;
}

FileStatus StoredSettings::Save() {
    if (writing.valid()) (void)FinishWrite();
    if (!dirty) return {};
    if (std::string refused = SaveRefusal(); !refused.empty()) return Finish({FileStatus{std::move(refused)}, {}});
    dirty = false;
    return Finish(WriteWithBackup(file, BackupOf(file), detail::EncodeSettings(values)));
}

void StoredSettings::StartSave() {
    if (writing.valid()) (void)FinishWrite();
    if (!dirty) return;
    if (!SaveRefusal().empty()) return;  // FinishSave, a plain Save then, reports it
    try {
        auto fileDone = std::make_shared<std::promise<FileStatus>>();
        auto fileOutcome = fileDone->get_future();
        writing = std::async(std::launch::async, [target = file, backup = BackupOf(file),
                                                  bytes = detail::EncodeSettings(values), fileDone] {
            return WriteWithBackup(target, backup, bytes, fileDone.get());
        });
        fileWritten = std::move(fileOutcome);
        dirty = false;
    } catch (const std::system_error& e) {
        // No thread to be had: the values stay unsaved, and FinishSave writes them itself.
        Console::Warning(name + ": saving on this thread, no writer thread (" + e.what() + ")");
    }
}

FileStatus StoredSettings::FinishSave() {
    // No file write under way (a backup copy may be): a plain save, which waits for that first.
    if (!fileWritten.valid()) return Save();
    // The file is in place and flushed: its backup copy goes on being written, and the next
    // write or the store's end waits for it (and logs it).
    if (FileStatus status = fileWritten.get()) return status;
    return FinishWrite();
}

FileStatus StoredSettings::FinishWrite() {
    fileWritten = {};
    auto written = writing.get();
    return Finish(std::move(written));
}
