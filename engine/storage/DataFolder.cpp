#include "engine/storage/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderName = "pemtar";

std::optional<fs::path>& OverrideSlot() {
    static std::optional<fs::path> folder;
    return folder;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

fs::path Absolute(const fs::path& folder) {
    std::error_code ec;
    auto absolute = fs::absolute(folder, ec);
    return ec ? folder : absolute.lexically_normal();
}

fs::path HomeFolder() {
    if (auto home = Environment("HOME"); !home.empty()) return home;
    // No HOME (a service or a stripped environment): the account's entry still knows it.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

void DataFolder::SetOverride(fs::path folder) {
    if (folder.empty()) {
        OverrideSlot().reset();
        return;
    }
    OverrideSlot() = Absolute(folder);
}

void DataFolder::ClearOverride() { OverrideSlot().reset(); }

fs::path DataFolder::Path() {
    if (OverrideSlot()) return *OverrideSlot();
    if (auto fromEnvironment = Environment("PEMTAR_DATA_DIR"); !fromEnvironment.empty()) {
        return Absolute(fromEnvironment);
    }
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (fs::path xdg = Environment("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / kFolderName;
    const fs::path home = HomeFolder();
    if (home.empty()) return {};
    return home / ".local" / "share" / kFolderName;
}

bool DataFolder::Create(const fs::path& folder, std::string* error) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    const fs::path parent = folder.parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) {
            if (error) *error = "cannot create " + parent.string() + ": " + ec.message();
            return false;
        }
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        if (error) *error = "cannot create " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    if (!fs::is_directory(folder, ec)) {
        if (error) *error = folder.string() + " exists and is not a folder";
        return false;
    }
    return true;
}

std::optional<fs::path> DataFolder::Ensure(std::string* error) {
    const fs::path folder = Path();
    if (folder.empty()) {
        if (error) *error = "no data folder: HOME is not set and the account has no home folder";
        return std::nullopt;
    }
    if (!Create(folder, error)) return std::nullopt;
    return folder;
}
