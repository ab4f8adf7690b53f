// The desktop stand-ins keep their state in the data folder, where a user or a crash may have
// left anything: the pending reminders (notifications.json) and the answers to permission
// questions (permissions.json). Each is read from whatever the file holds; reading never
// crashes, every reminder read has an id of its own, a new reminder takes an id no pending one
// has, what is written reads back the same, and a permission answer given is the one kept.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/Console.h"
#include "fuzz/FuzzScratchFolder.h"
#include "sdk/notifications/LocalNotifications.h"
#include "sdk/permissions/MicrophonePermission.h"

namespace {

const std::filesystem::path& Folder() {
    static const FuzzScratchFolder folder("device");
    return folder.path;
}

void Write(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    // The readers move an unreadable file aside: start from an empty folder each time.
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
    std::filesystem::create_directories(Folder());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void Reminders(const uint8_t* data, size_t size) {
    using Clock = std::chrono::system_clock;
    const auto file = Folder() / "notifications.json";
    Write(file, data, size);
    const auto now = Clock::time_point(std::chrono::hours(500000));
    DesktopNotifications notifications(file, [now] { return now; });
    std::set<int> ids;
    for (const auto& pending : notifications.PendingNotifications()) {
        if (pending.id <= 0 || !ids.insert(pending.id).second) std::abort();
    }
    const int added = notifications.SendNotification({"t", "x", "s", "l", now + std::chrono::hours(1)}, "channel");
    if (added <= 0 || ids.contains(added)) std::abort();
    (void)notifications.Poll();

    DesktopNotifications again(file, [now] { return now; });
    if (again.PendingNotifications().size() != notifications.PendingNotifications().size()) std::abort();
    if (again.CheckScheduleStatus(added) != NotificationStatus::Scheduled) std::abort();
}

void Permissions(const uint8_t* data, size_t size) {
    const auto file = Folder() / "permissions.json";
    Write(file, data, size);
    const std::string microphone = "android.permission.RECORD_AUDIO";
    DesktopPermissions permissions(file, PermissionAnswer::Granted);
    const bool before = permissions.HasUserAuthorizedPermission(microphone);
    int answers = 0;
    bool granted = false;
    const auto answered = [&](const std::string&) { ++answers; };
    PermissionCallbacks callbacks{[&](const std::string& permission) {
                                      answered(permission);
                                      granted = true;
                                  },
                                  answered, answered};
    permissions.RequestUserPermission(microphone, callbacks);  // no main loop: answered at once
    if (answers != 1) std::abort();
    if (before && !granted) std::abort();
    if (DesktopPermissions(file).HasUserAuthorizedPermission(microphone) != granted) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ConsoleCapture quiet;  // the set-aside warnings would flood the output
    quiet.Clear();
    Reminders(data, size);
    Permissions(data, size);
    return 0;
}
