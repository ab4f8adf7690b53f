/*
 * Reads whole files and replaces or creates them so that a crash leaves the old contents or the
 * new, not a mixture. New bytes go to a flushed temporary in the same folder, which is then
 * renamed or linked to its real name, and the folder is flushed last. Damaged or unwanted files
 * can be set aside under stamped names, of which a limited number is kept. Errors travel back as
 * text built from errno, so errno is saved wherever a cleanup call could overwrite it.
 */
#include "engine/storage/AtomicFile.h"

#include "engine/Console.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One hook shared by the whole program, created empty on first use.
AtomicFile::StepHook& StepHookSlot() {
    static AtomicFile::StepHook hook;
    return hook;
}

// True tells Replace to return at once without cleaning up, leaving on disk what a crash at that
// step would leave. With no hook set it is false.
bool CrashAt(ReplaceStep step, const fs::path& temporary) {
    auto& hook = StepHookSlot();
    return hook && hook(step, temporary);
}

std::string Describe(std::string_view what, const fs::path& path, int error) {
    std::string text(what);
    text += " ";
    text += path.string();
    text += ": ";
    text += std::strerror(error);
    return text;
}

// Closes the descriptor when it goes out of scope unless it was closed (and checked) before.
class Descriptor {
public:
    // Takes ownership of the descriptor. A negative value from a failed open is accepted and is
    // not closed.
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    // A copy would close the same number twice, and by then the number might belong to another
    // open file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    [[nodiscard]] int Get() const { return fd; }
    [[nodiscard]] bool Valid() const { return fd >= 0; }
    // close() can report a delayed write error, so a writer checks it.
    [[nodiscard]] int Close() {
        const int result = ::close(fd);
        // Cleared even when close() failed, so the destructor does not close the number again.
        fd = -1;
        return result;
    }

private:
    int fd;
};

// write() may accept only part of the data: if it takes 4 of 10 bytes, the loop goes on with the
// other 6. An interrupted call is retried, and empty input succeeds without a write.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A bare file name has an empty parent path, which cannot be opened as a folder, so it becomes the
// current one.
fs::path FolderOf(const fs::path& file) {
    const auto parent = file.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// A rename or link is only durable once the folder that holds it is flushed.
FileStatus SyncFolder(const fs::path& folder) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid()) return {Describe("cannot open folder", folder, errno)};
    if (::fsync(fd.Get()) != 0) return {Describe("cannot flush folder", folder, errno)};
    return {};
}

// Kept beside the target because rename() and link() do not work across file systems.
// RemoveLeftovers depends on this suffix and its six replaceable characters.
fs::path TemporaryPattern(const fs::path& file) { return fs::path(file.string() + ".tmp-XXXXXX"); }

fs::path BackupStaging(const fs::path& backup) { return fs::path(backup.string() + ".new"); }

// Writes `bytes` to a fresh temporary beside `file` and flushes it; returns its path.
std::optional<fs::path> WriteTemporary(const fs::path& file, std::string_view bytes, std::string* error) {
    std::string pattern = TemporaryPattern(file).string();
    // mkostemp writes the chosen name over the X characters, so it needs a writable,
    // null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    Descriptor fd(::mkostemp(name.data(), O_CLOEXEC));  // mkostemp creates the file 0600
    if (!fd.Valid()) {
        *error = Describe("cannot create a temporary file for", file, errno);
        return std::nullopt;
    }
    const fs::path temporary(name.data());
    const bool written = WriteAll(fd.Get(), bytes);
    const int writeError = errno;
    // The data must reach the disk before the caller gives it its real name, or a crash could
    // leave that name on incomplete contents. After a failed write the other calls are skipped,
    // and the saved errno is the one reported.
    if (!written || ::fsync(fd.Get()) != 0 || fd.Close() != 0) {
        *error = Describe("cannot write", temporary, written ? errno : writeError);
        ::unlink(temporary.c_str());
        return std::nullopt;
    }
    return temporary;
}

// Makes the current `file` the backup without copying: a hard link staged under a fixed name,
// then renamed over the old backup, so the backup too is always whole.
FileStatus LinkBackup(const fs::path& file, const fs::path& backup) {
    // link() refuses an existing name, so an old staging link is removed first. One can remain
    // after an interruption, or because rename() does nothing when both names already refer to the
    // same file.
    const fs::path staging = BackupStaging(backup);
    ::unlink(staging.c_str());
    if (::link(file.c_str(), staging.c_str()) != 0) {
        if (errno == ENOENT) return {};  // no previous file: nothing to back up
        return {Describe("cannot link a backup of", file, errno)};
    }
    if (::rename(staging.c_str(), backup.c_str()) != 0) {
        const int error = errno;
        ::unlink(staging.c_str());
        return {Describe("cannot rename the backup", backup, error)};
    }
    return {};
}

// Gives 8 date digits, T, 6 time digits and Z, 16 characters in all. AsideFiles relies on that
// width, and the fixed order of fields makes text order time order.
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// The files MoveAside made of `file` with `tag` (`name.<tag>-<stamp>` and, within one second,
// `-2`, `-3`...), each with its stamp and number, in no order.
std::vector<std::pair<std::pair<std::string, long>, fs::path>> AsideFiles(const fs::path& file, std::string_view tag) {
    // For a file "save.json" and the tag "bad" the prefix is "save.json.bad-".
    const std::string prefix = file.filename().string() + "." + std::string(tag) + "-";
    std::vector<std::pair<std::pair<std::string, long>, fs::path>> aside;
    std::error_code ec;
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < prefix.size() + 16 || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string stamp = name.substr(prefix.size(), 16);
        const std::string rest = name.substr(prefix.size() + 16);
        // A name without a suffix is the first of its second, so the next one is numbered 2.
        long number = 1;
        if (!rest.empty()) {
            // Accepts a dash and one to nine digits, so "-12" gives 12 and stol cannot overflow.
            if (rest.size() < 2 || rest.size() > 10 || rest[0] != '-' ||
                rest.find_first_not_of("0123456789", 1) != std::string::npos) {
                continue;
            }
            number = std::stol(rest.substr(1));
        }
        aside.push_back({{stamp, number}, it->path()});
    }
    return aside;
}

}  // namespace

FileRead AtomicFile::Read(const fs::path& file) {
    FileRead result;
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) {
        // An absent file is not a failure: the result goes back with its initial state and no
        // error text.
        if (errno == ENOENT || errno == ENOTDIR) return result;  // no such file, or no such folder
        result.state = FileRead::State::Failed;
        result.error = Describe("cannot open", file, errno);
        return result;
    }
    struct stat info {};
    // Checks the opened descriptor, so the answer concerns the very file being read. A folder can
    // be opened for reading but is refused here.
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        result.state = FileRead::State::Failed;
        result.error = "not a regular file: " + file.string();
        return result;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxReadBytes) {
        result.state = FileRead::State::Failed;
        result.error = "file too large (" + std::to_string(info.st_size) + " bytes): " + file.string();
        return result;
    }
    char buffer[16384];
    // Reads until end of file and does not trust the size from fstat. An empty file ends as Read
    // with no bytes, and on an error the partial bytes are dropped.
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            result.state = FileRead::State::Failed;
            result.error = Describe("cannot read", file, errno);
            result.bytes.clear();
            return result;
        }
        if (got == 0) break;
        result.bytes.append(buffer, static_cast<std::size_t>(got));
        if (result.bytes.size() > kMaxReadBytes) {  // grew while we read it
            result.state = FileRead::State::Failed;
            result.error = "file too large: " + file.string();
            result.bytes.clear();
            return result;
        }
    }
    result.state = FileRead::State::Read;
    return result;
}

// The order matters: the temporary is complete before anything else changes, and the backup is
// linked while the old contents still have their name. The rename then moves only the name, so the
// old contents live on through the backup link.
FileStatus AtomicFile::Replace(const fs::path& file, std::string_view bytes, const std::optional<fs::path>& backup) {
    std::string error;
    const auto temporary = WriteTemporary(file, bytes, &error);
    if (!temporary) return {error};
    if (CrashAt(ReplaceStep::TemporaryWritten, *temporary)) return {"stopped by a test"};

    if (backup) {
        // A failed backup costs only the fallback copy; the save itself goes on.
        if (auto status = LinkBackup(file, *backup); !status) Console::Warning("Saving without a backup: " + status.error);
        if (CrashAt(ReplaceStep::BackupMade, *temporary)) return {"stopped by a test"};
    }

    if (::rename(temporary->c_str(), file.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporary->c_str());
        return {Describe("cannot rename the new contents over", file, renameError)};
    }
    if (CrashAt(ReplaceStep::Renamed, *temporary)) return {"stopped by a test"};
    // A failure here is reported although the new contents already stand under the file's name.
    if (auto status = SyncFolder(FolderOf(file)); !status) return status;
    return {};
}

FileCreate AtomicFile::CreateNew(const fs::path& file, std::string_view bytes) {
    std::string error;
    const auto temporary = WriteTemporary(file, bytes, &error);
    if (!temporary) return {CreateOutcome::Failed, error};
    // link() refuses to replace an existing name, which rename() would do silently.
    const int linked = ::link(temporary->c_str(), file.c_str());
    // Saved before the temporary name is removed. After a successful link the contents keep their
    // new name, so that removal does not touch them.
    const int linkError = errno;
    ::unlink(temporary->c_str());
    if (linked != 0) {
        if (linkError == EEXIST) return {CreateOutcome::AlreadyExists, {}};
        return {CreateOutcome::Failed, Describe("cannot create", file, linkError)};
    }
    if (auto status = SyncFolder(FolderOf(file)); !status) return {CreateOutcome::Failed, status.error};
    return {CreateOutcome::Created, {}};
}

std::optional<fs::path> AtomicFile::MoveAside(const fs::path& file, std::string_view tag, std::string* error) {
    const std::string stamp = UtcStamp();
    const std::string base = file.string() + "." + std::string(tag) + "-" + stamp;
    // After the highest number of this second, so the names stay in the order they were made in
    // even once older ones are removed.
    long highest = 0;
    for (const auto& [key, path] : AsideFiles(file, tag)) {
        if (key.first == stamp) highest = std::max(highest, key.second);
    }
    // With no earlier file the plain stamp is used. If the plain name and "-3" exist, the next is
    // "-4", even though "-2" is free.
    fs::path target(highest == 0 ? base : base + "-" + std::to_string(highest + 1));
    // Steps past a name that is taken although the listing did not show it, for instance because
    // the folder could not be listed.
    for (long n = highest + 2; ::access(target.c_str(), F_OK) == 0; ++n) target = fs::path(base + "-" + std::to_string(n));
    if (::rename(file.c_str(), target.c_str()) != 0) {
        if (error) *error = Describe("cannot move aside", file, errno);
        return std::nullopt;
    }
    (void)SyncFolder(FolderOf(file));
    // Runs after the rename, so the file just moved counts towards the limit.
    RemoveOldAside(file, tag);
    return target;
}

void AtomicFile::RemoveOldAside(const fs::path& file, std::string_view tag) {
    auto aside = AsideFiles(file, tag);
    if (aside.size() <= kMaxAside) return;
    // Sorts by stamp and then by number as a value, so "-10" comes after "-2" and the oldest files
    // are first.
    std::sort(aside.begin(), aside.end());
    // With 7 files and a limit of 5, the first 2 are removed.
    for (size_t i = 0; i + kMaxAside < aside.size(); ++i) ::unlink(aside[i].second.c_str());
}

// Must not run while the same file is being written, since a temporary still in use matches too.
void AtomicFile::RemoveLeftovers(const fs::path& file) {
    const fs::path folder = FolderOf(file);
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Exactly the names mkostemp makes from our pattern: the prefix and six characters.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            ::unlink(it->path().c_str());
        }
    }
}

// Returns the earlier hook so that a test can put it back; an empty hook turns the stops off.
AtomicFile::StepHook AtomicFile::SetStepHookForTests(StepHook hook) {
    auto previous = std::move(StepHookSlot());
    StepHookSlot() = std::move(hook);
    return previous;
}
