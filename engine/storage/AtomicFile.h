#pragma once
// Whole-file writes that a crash or a power cut cannot leave half done. A replacement is written
// to a temporary file in the same folder, flushed to the disk, renamed over the old file, and the
// folder is flushed so the rename itself survives. Readers therefore see the old bytes or the new
// ones, never a mix. Files are created readable by their owner only (0600).
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What a file operation came to; `error` says what failed, in words fit for a log line.
struct FileStatus {
    std::string error;

    [[nodiscard]] bool Ok() const { return error.empty(); }
    explicit operator bool() const { return Ok(); }
};

struct FileRead {
    enum class State { Missing, Read, Failed };
    State state = State::Missing;
    std::string bytes;
    std::string error;
};

enum class CreateOutcome { Created, AlreadyExists, Failed };

struct FileCreate {
    CreateOutcome outcome = CreateOutcome::Failed;
    std::string error;
};

// The points inside Replace at which a test may stand in for a crash.
enum class ReplaceStep {
    TemporaryWritten,  // the temporary file holds the new bytes and is flushed; nothing renamed yet
    BackupMade,        // the old file is linked as the backup; the new one is not in place yet
    Renamed,           // the new file is in place
};

class AtomicFile {
public:
    // Files larger than this are refused when read: nothing we keep comes near it, and reading a
    // huge stray file whole could exhaust memory.
    static constexpr std::size_t kMaxReadBytes = 64u << 20;

    [[nodiscard]] static FileRead Read(const std::filesystem::path& file);

    // Replaces `file` with `bytes`. With a backup path, the previous contents of `file` (when there
    // are any) become the backup first, so a damaged file can still be recovered one save back.
    [[nodiscard]] static FileStatus Replace(const std::filesystem::path& file, std::string_view bytes,
                                            const std::optional<std::filesystem::path>& backup = std::nullopt);

    // Creates `file` with `bytes` only when no file of that name exists; two processes racing to
    // create the same file end up agreeing on one of them.
    [[nodiscard]] static FileCreate CreateNew(const std::filesystem::path& file, std::string_view bytes);

    // Renames a damaged file out of the way (`name.<tag>-<UTC time>`) so it can be looked at later.
    // Returns the new path, or nothing when the rename failed (`error` then says why). Only the
    // newest kMaxAside of a file and tag are kept: a file damaged at every start fills no disk.
    static constexpr size_t kMaxAside = 3;
    [[nodiscard]] static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                                        std::string_view tag, std::string* error);

    // Removes all but the newest kMaxAside files MoveAside made of `file` with `tag`.
    static void RemoveOldAside(const std::filesystem::path& file, std::string_view tag);

    // Removes the temporaries a crash inside Replace may have left beside `file`.
    static void RemoveLeftovers(const std::filesystem::path& file);

    // For tests: called at each step of Replace; returning true stops it there as a crash would,
    // leaving the files as they are. Returns the previous hook.
    using StepHook = std::function<bool(ReplaceStep, const std::filesystem::path& temporary)>;
    static StepHook SetStepHookForTests(StepHook hook);
};
