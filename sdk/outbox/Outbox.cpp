/*
 * Two ways to keep recorded calls. The file outbox opens, appends to and closes a service's file
 * on each call, then renames it once it has reached the limit; the memory outbox filters its list
 * on request. A failed write is reported on the console and not to the caller.
 */
#include "sdk/outbox/Outbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/Console.h"

FileOutbox::FileOutbox(std::filesystem::path folder, size_t maxFileBytes)
    : folder(std::move(folder)), maxFileBytes(maxFileBytes) {}

namespace {

// What the stand-ins record (tokens, ids, events) is the user's: the folder and its files are
// the owner's alone, and files left readable by an earlier version are narrowed.
int OpenOwnerOnly(const std::filesystem::path& folder, const std::filesystem::path& file) {
    std::error_code ec;
    // Stops at the parent: the last folder is made by mkdir below, which gives it the owner-only
    // mode from the start.
    std::filesystem::create_directories(folder.parent_path(), ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    struct stat info {};
    // Only the owner may change a folder's mode, so one that belongs to another user is left
    // alone.
    if (::stat(folder.c_str(), &info) == 0 && (info.st_mode & 077) != 0 && info.st_uid == ::geteuid()) {
        ::chmod(folder.c_str(), 0700);
    }
    // O_NOFOLLOW makes the open fail when the file itself is a symbolic link. The mode here
    // applies to a new file; an existing one is narrowed by the fchmod after it.
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0 && ::fstat(fd, &info) == 0 && (info.st_mode & 077) != 0) ::fchmod(fd, 0600);
    return fd;
}

}  // namespace

void FileOutbox::Record(const std::string& service, const std::string& call, nlohmann::ordered_json fields) {
    const auto file = folder / (service + ".jsonl");
    const int fd = OpenOwnerOnly(folder, file);
    if (fd < 0) {
        // One warning per outbox, whichever service fails first, so a full disk does not flood the
        // console.
        if (!warned) Console::Warning("outbox: cannot write to " + file.string() + ": " + std::strerror(errno));
        warned = true;
        return;
    }
    auto seconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count() / 1000.0;
    nlohmann::ordered_json line;
    line["time"] = seconds;
    line["call"] = call;
    // Invalid UTF-8 in a field is written as the replacement character; the default handler would
    // throw instead.
    line["fields"] = std::move(fields);
    // One write per line: appends of whole lines never interleave.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    struct stat info {};
    // Measured after the write, so a file may pass the limit by its last line.
    const bool full = ::fstat(fd, &info) == 0 && static_cast<size_t>(info.st_size) >= maxFileBytes;
    ::close(fd);
    if (full) {
        auto older = file;
        // Appends to the name without a separator: "sentry.jsonl" becomes "sentry.jsonl.1". The
        // next call then creates a fresh file.
        older += ".1";
        std::error_code ec;
        std::filesystem::rename(file, older, ec);
    }
    if (!written && !warned) {
        Console::Warning("outbox: cannot write to " + file.string());
        warned = true;
    }
}

std::vector<MemoryOutbox::Entry> MemoryOutbox::Of(const std::string& service, const std::string& call) const {
    std::vector<Entry> found;
    for (const auto& e : entries) {
        if (e.service == service && (call.empty() || e.call == call)) found.push_back(e);
    }
    return found;
}
