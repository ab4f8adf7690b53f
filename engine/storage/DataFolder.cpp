#include "engine/storage/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/Console.h"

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

// The data folder holds the session and the installation's key: it is the owner's alone. A
// folder of ours that others may read is narrowed; one we cannot narrow (another user's), or
// a folder shared on purpose (world-writable, such as /tmp), is refused rather than changed.
bool KeepToOwner(const fs::path& folder, std::string* error) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        if (error) *error = "cannot look at " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    // Owner first: another user's folder is refused however narrow it is (root, who may enter
    // it, would otherwise write its files there).
    if (info.st_uid != ::geteuid()) {
        if (error) *error = folder.string() + " belongs to another user; give a folder of your own";
        return false;
    }
    if ((info.st_mode & 077) == 0) return true;
    if ((info.st_mode & (S_IWOTH | S_ISVTX)) != 0) {
        if (error) *error = folder.string() + " is shared with every user; give a folder of your own";
        return false;
    }
    if (::chmod(folder.c_str(), info.st_mode & 07700) != 0) {
        if (error) *error = "others can read " + folder.string() + " and it could not be changed: " + std::strerror(errno);
        return false;
    }
    Console::Warning("Data folder: others could read " + folder.string() + "; it is now readable by its owner only");
    return true;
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
    if (!Create(folder, error) || !KeepToOwner(folder, error)) return std::nullopt;
    return folder;
}
