/*
 * Names picture files by a hash of their key and keeps one folder under the data folder within its
 * bound. A write finds the path, replaces the file, then trims. Age is judged by modification time
 * alone, so a reader has to call Touch for its use to count.
 */
#include "framework/files/PictureFolder.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "framework/extensions/GameExtensionsHash.h"
#include "framework/core/GlobalLogger.h"

std::string PictureFolder::FileNameFor(std::string_view key) { return GameExtensions::GetHashString(key) + ".png"; }

std::optional<std::filesystem::path> PictureFolder::PathOf(const std::string& fileName) const {
    std::string error;
    auto data = DataFolder::Ensure(&error);
    if (!data) {
        GlobalLogger::LogError("picture cache: no data folder: " + error);
        return std::nullopt;
    }
    const auto folder = *data / name;
    if (!DataFolder::Create(folder, &error)) {
        GlobalLogger::LogError("picture cache: no folder " + folder.string() + ": " + error);
        return std::nullopt;
    }
    return folder / fileName;
}

std::optional<std::filesystem::path> PictureFolder::Write(const std::string& fileName, std::string_view bytes) const {
    auto path = PathOf(fileName);
    if (!path) return std::nullopt;
    // Trimming comes after a successful write, so a failed one costs no older picture.
    if (auto written = AtomicFile::Replace(*path, bytes); !written) {
        GlobalLogger::LogError("picture cache: " + path->string() + " not written: " + written.error);
        return std::nullopt;
    }
    Trim(*path);
    return path;
}

// A failure here is ignored: the file only keeps its older time and may be trimmed sooner.
void PictureFolder::Touch(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ignored);
}

void PictureFolder::Trim(const std::filesystem::path& keep) const {
    struct Entry {
        std::filesystem::path path;
        std::filesystem::file_time_type used;
    };
    std::vector<Entry> files;
    std::error_code error;
    // With the error code passed, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(keep.parent_path(), error)) {
        std::error_code ignored;
        if (!entry.is_regular_file(ignored) || entry.path() == keep) continue;
        files.push_back({entry.path(), entry.last_write_time(ignored)});
    }
    if (files.size() < capacity) return;
    // The kept file takes one place of the bound; the least recently used go first.
    std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    // With a capacity of 3 and 3 other files, 3 - 2 = 1 is removed, leaving 2 and the kept one.
    const std::size_t excess = files.size() - (capacity - 1);
    for (std::size_t i = 0; i < excess; ++i) {
        std::error_code ignored;
        std::filesystem::remove(files[i].path, ignored);
    }
}
