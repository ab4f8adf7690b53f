/*
 * Finds xdg-open once, at construction, and starts it as a child process for each address that
 * passes IsOpenable. The child ids are kept in `running`, and ReapFinished collects those that
 * have ended, without ever waiting for one.
 */
#include "sdk/external/SystemBrowser.h"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Console.h"

extern char** environ;

XdgOpenBrowser::XdgOpenBrowser(std::string_view searchPath) : opener(FindOpener(searchPath)) {}

XdgOpenBrowser::~XdgOpenBrowser() { ReapFinished(); }

std::string XdgOpenBrowser::FindOpener(std::string_view searchPath) {
    size_t at = 0;
    // `at` steps past each colon: for "/a:/b" it is 0, then 3, then 6, which is beyond the size of
    // 5 and ends the loop.
    while (at <= searchPath.size()) {
        const size_t end = std::min(searchPath.find(':', at), searchPath.size());
        const std::string_view folder = searchPath.substr(at, end - at);
        // An empty entry would mean the working folder: never searched.
        if (!folder.empty() && folder.front() == '/') {
            std::string candidate = std::string(folder) + "/xdg-open";
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        at = end + 1;
    }
    return {};
}

bool XdgOpenBrowser::IsOpenable(std::string_view address) {
    // Taken as unsigned char, so the bytes of UTF-8 letters count as 128 and up instead of
    // negative, which would pass for control characters.
    const bool control = std::any_of(address.begin(), address.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    if (control) return false;
    for (std::string_view scheme : {"http://", "https://", "mailto:"}) {
        if (address.size() > scheme.size() &&
            std::equal(scheme.begin(), scheme.end(), address.begin(),
                       [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); })) {
            return true;
        }
    }
    return false;
}

bool XdgOpenBrowser::Open(const std::string& address) {
    ReapFinished();
    if (opener.empty()) return false;
    if (!IsOpenable(address)) {
        Console::Warning("External: the browser is not given an address of another kind than http, https or mailto");
        return false;
    }
    // argv takes writable char pointers, so both strings are copied.
    std::string program = opener;
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener reads an empty input instead of sharing the game's.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, opener.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        Console::Warning("External: " + opener + " could not be started (error " + std::to_string(failed) + ")");
        return false;
    }
    running.push_back(pid);
    return true;
}

void XdgOpenBrowser::ReapFinished() {
    // waitpid gives 0 while the child still runs, and only then is the id kept; an ended child or
    // an error drops it.
    std::erase_if(running, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}
