/*
 * Constructors change the disk or the environment and destructors undo it, so a test's scope
 * decides how long the change lasts and a failed assertion that returns early still cleans up.
 * Both classes forbid copying, because a second copy would undo the same change twice. ReadAll and
 * WriteAll move whole files as raw bytes in binary mode, and a file that cannot be opened reads as
 * an empty string.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end,
// and an environment variable set (or cleared) for the life of an object.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the six X's in place, so the name goes into a writable,
        // zero-terminated buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "pemtar-storage-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        path = ::mkdtemp(name.data());
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec; an exception leaving a
        // destructor would end the test program.
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path; }
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const { return path / name; }

    // File names in the folder, sorted.
    [[nodiscard]] std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path;
};

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class ScopedEnvironment {
public:
    ScopedEnvironment(std::string nameIn, const std::optional<std::string>& value) : name(std::move(nameIn)) {
        // Copied before setenv or unsetenv can invalidate the pointer. An unset variable stays
        // nullopt, distinct from one set to an empty string, so the destructor knows whether to
        // restore or clear.
        if (const char* old = ::getenv(name.c_str())) previous = old;
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    ~ScopedEnvironment() {
        if (previous) {
            ::setenv(name.c_str(), previous->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name;
    std::optional<std::string> previous;
};
