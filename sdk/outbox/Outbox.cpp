#include "sdk/outbox/Outbox.h"

#include <chrono>
#include <fstream>

#include "engine/Console.h"

FileOutbox::FileOutbox(std::filesystem::path folder) : folder(std::move(folder)) {}

void FileOutbox::Record(const std::string& service, const std::string& call, nlohmann::ordered_json fields) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::ofstream out(folder / (service + ".jsonl"), std::ios::app);
    if (!out) {
        if (!warned) Console::Warning("outbox: cannot write to " + (folder / (service + ".jsonl")).string());
        warned = true;
        return;
    }
    auto seconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count() / 1000.0;
    nlohmann::ordered_json line;
    line["time"] = seconds;
    line["call"] = call;
    line["fields"] = std::move(fields);
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

std::vector<MemoryOutbox::Entry> MemoryOutbox::Of(const std::string& service, const std::string& call) const {
    std::vector<Entry> found;
    for (const auto& e : entries) {
        if (e.service == service && (call.empty() || e.call == call)) found.push_back(e);
    }
    return found;
}
