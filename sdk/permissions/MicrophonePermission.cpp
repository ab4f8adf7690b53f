/*
 * Answers permission requests from a small JSON file that maps a permission to an answer's name. A
 * request first looks for a stored answer; when there is none, or a plain denial, it asks the
 * player or takes the configured answer, stores the result and hands it on. Requests for the same
 * permission made during a question share one queue, which the pending answer also owns.
 */
#include "sdk/permissions/MicrophonePermission.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/MainLoop.h"

namespace {

// These names are the file's format: Stored compares against them, so changing one makes answers
// saved under the old name unknown.
const char* AnswerName(PermissionAnswer answer) {
    switch (answer) {
        case PermissionAnswer::Granted: return "granted";
        case PermissionAnswer::Denied: return "denied";
        case PermissionAnswer::DeniedAndDontAskAgain: return "denied_dont_ask_again";
    }
    return "denied";
}

// A missing file, broken JSON and a document that is not an object all read as no answers yet.
nlohmann::json ReadAnswers(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return nlohmann::json::object();
    auto doc = nlohmann::json::parse(in, nullptr, false);
    return doc.is_object() ? doc : nlohmann::json::object();
}

}  // namespace

DesktopPermissions::DesktopPermissions(std::filesystem::path file, PermissionAnswer answerToGive)
    : file(std::move(file)), answerToGive(answerToGive) {}

std::optional<PermissionAnswer> DesktopPermissions::Stored(const std::string& permission) const {
    auto doc = ReadAnswers(file);
    auto it = doc.find(permission);
    if (it == doc.end() || !it->is_string()) return std::nullopt;
    for (auto answer : {PermissionAnswer::Granted, PermissionAnswer::Denied, PermissionAnswer::DeniedAndDontAskAgain}) {
        if (*it == AnswerName(answer)) return answer;
    }
    // An unknown name counts as no answer, so the next request asks again.
    return std::nullopt;
}

void DesktopPermissions::Remember(const std::filesystem::path& file, const std::string& permission,
                                  PermissionAnswer answer) {
    // Reads the file again first, so the answers for other permissions are kept when it is
    // rewritten.
    auto doc = ReadAnswers(file);
    doc[permission] = AnswerName(answer);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream(file, std::ios::trunc) << doc.dump();
}

bool DesktopPermissions::HasUserAuthorizedPermission(const std::string& permission) const {
    // An absent answer compares unequal to Granted, so it reads as not authorized.
    return Stored(permission) == PermissionAnswer::Granted;
}

namespace {

// Hands the answer to its handler on a later frame.
void Deliver(const std::string& permission, PermissionCallbacks callbacks, PermissionAnswer result) {
    auto deliver = [permission, callbacks = std::move(callbacks), result] {
        const auto& handler = result == PermissionAnswer::Granted  ? callbacks.granted
                              : result == PermissionAnswer::Denied ? callbacks.denied
                                                                   : callbacks.deniedAndDontAskAgain;
        if (handler) handler(permission);
    };
    // Without a main loop there is no later frame, so the handler runs before this function
    // returns.
    if (auto* loop = MainLoop::Current()) {
        loop->Post(std::move(deliver));
    } else {
        deliver();
    }
}

}  // namespace

void DesktopPermissions::RequestUserPermission(const std::string& permission, PermissionCallbacks callbacks) {
    auto answer = Stored(permission);
    // A plain denial may be asked again; a granted or a final answer is not.
    if (!answer || *answer == PermissionAnswer::Denied) {
        if (askPlayer) {
            // One question at a time: a request made while the player is being asked waits for
            // the same answer.
            auto& queue = (*waiting)[permission];
            queue.push_back(std::move(callbacks));
            // The first request in the queue opens the question; later ones leave here and are not
            // counted in `asked`.
            if (queue.size() > 1) return;
            ++asked;
            // The callback holds copies of the path and the shared queue and not `this`, so an
            // answer may arrive after this object is gone. It may also come before askPlayer
            // returns, which is why `queue` is not used after the call.
            askPlayer(permission, [file = file, permission, waiting = waiting](PermissionAnswer given) {
                Remember(file, permission, given);
                // The queue is emptied before the handlers run, so a request made from inside a
                // handler starts a new question and does not join the finished one.
                auto queued = std::move((*waiting)[permission]);
                waiting->erase(permission);
                for (auto& each : queued) Deliver(permission, std::move(each), given);
            });
            return;
        }
        // Counts as asked even though no player was. With the default denial, each new request
        // comes through here again.
        ++asked;
        answer = answerToGive;
        Remember(file, permission, *answer);
    }
    Deliver(permission, std::move(callbacks), *answer);
}
