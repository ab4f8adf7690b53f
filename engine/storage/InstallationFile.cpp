/*
 * Returns the contents of a file that is made once and then reused; the caller's rules decide
 * which bytes are good and how new ones are made. Each round reads first: good bytes end it, while
 * a missing or damaged file leads on to make and CreateNew. CreateNew does not replace an existing
 * file, so a process that loses the race drops its own bytes and reads the winner's in the next
 * round.
 */
#include "engine/storage/InstallationFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "engine/Console.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"

namespace fs = std::filesystem;

namespace detail {

namespace {

std::string Subject(const InstallationFileRules& rules, const fs::path& file) {
    return std::string(rules.what) + " (" + file.string() + ")";
}

// The mask 077 covers the group and other bits: 0644 leaves 044 and is narrowed, 0600 leaves 0 and
// returns. Failing to narrow is only logged; the caller still uses the bytes.
void KeepToOwner(const fs::path& file, const InstallationFileRules& rules) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || (info.st_mode & 077) == 0) return;
    if (::chmod(file.c_str(), 0600) == 0) {
        Console::Warning("Others could read " + Subject(rules, file) + "; it is now readable by its owner only");
    } else {
        Console::Error("Others can read " + Subject(rules, file) + " and it could not be changed: " +
                       std::strerror(errno));
    }
}

}  // namespace

std::optional<std::string> LoadOrCreateInstallationFile(const fs::path& file, const InstallationFileRules& rules) {
    // A start that was stopped while making the file leaves its temporary behind.
    AtomicFile::RemoveLeftovers(file);
    // Two rounds: when another process creates the file between our read and our create, the
    // second round reads theirs.
    for (int round = 0; round < 2; ++round) {
        const FileRead read = AtomicFile::Read(file);
        // A file that is there but unreadable is left alone. Going on as if it were missing would
        // mean making a different key or id.
        if (read.state == FileRead::State::Failed) {
            Console::Error("Cannot read " + Subject(rules, file) + ": " + read.error);
            return std::nullopt;
        }
        if (read.state == FileRead::State::Read) {
            if (rules.isWellFormed(read.bytes)) {
                if (rules.ownerOnly) KeepToOwner(file, rules);
                return read.bytes;
            }
            std::string error;
            const auto aside = AtomicFile::MoveAside(file, "damaged", &error);
            // With the damaged file still holding the name, CreateNew could not put a good one
            // there, so stop here.
            if (!aside) {
                Console::Error(Subject(rules, file) + " is damaged and " + error);
                return std::nullopt;
            }
            Console::Error(Subject(rules, file) + " was damaged; kept it as " + aside->string() +
                           " and making a new one");
        }

        std::string error;
        if (!file.parent_path().empty() && !DataFolder::Create(file.parent_path(), &error)) {
            Console::Error("Cannot make " + Subject(rules, file) + ": " + error);
            return std::nullopt;
        }
        auto bytes = rules.make();
        if (!bytes) {
            Console::Error("Cannot make " + Subject(rules, file) + ": the system's random source failed");
            return std::nullopt;
        }
        const FileCreate created = AtomicFile::CreateNew(file, *bytes);
        // On AlreadyExists neither test matches, and the loop goes round to read the other file.
        if (created.outcome == CreateOutcome::Created) return bytes;
        if (created.outcome == CreateOutcome::Failed) {
            Console::Error("Cannot make " + Subject(rules, file) + ": " + created.error);
            return std::nullopt;
        }
    }
    Console::Error("Cannot settle on " + Subject(rules, file) + ": it keeps changing");
    return std::nullopt;
}

}  // namespace detail
