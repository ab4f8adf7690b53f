#pragma once
// A folder of the data folder that holds a bounded number of pictures: a write past the bound
// removes the least recently used files. Its file names are made by us (a hash of the key or of
// the bytes), so nothing a server sends ever becomes a path.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class PictureFolder {
public:
    PictureFolder(std::string name, std::size_t capacity) : name(std::move(name)), capacity(capacity) {}

    // The file name of a picture known by `key`: the key's SHA-256 in hex, then ".png".
    [[nodiscard]] static std::string FileNameFor(std::string_view key);

    // The path of `fileName` in the folder, which is created when missing; none (logged) without
    // a data folder.
    [[nodiscard]] std::optional<std::filesystem::path> PathOf(const std::string& fileName) const;
    // Writes `bytes` as `fileName`, replacing an older file of that name, then trims the folder
    // to its bound, the new file kept. None (logged) when the write failed.
    [[nodiscard]] std::optional<std::filesystem::path> Write(const std::string& fileName, std::string_view bytes) const;
    // Marks a file as just used, so trimming takes it last.
    static void Touch(const std::filesystem::path& file);

private:
    void Trim(const std::filesystem::path& keep) const;

    std::string name;
    std::size_t capacity;
};
