#pragma once
// Where the platform stand-ins put what a real service would have been sent: one JSON object
// per call. The desktop outbox appends each as one line to <data folder>/outbox/<service>.jsonl,
// so a user or a test can read it; the memory outbox keeps them for assertions. A file that has
// grown to its limit becomes <service>.jsonl.1 (replacing the one before), so a service keeps at
// most about twice the limit however long the game runs.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class Outbox {
public:
    virtual ~Outbox() = default;
    // `service` names the stand-in ("gameanalytics", "sentry", ...); `call` the operation.
    virtual void Record(const std::string& service, const std::string& call, nlohmann::ordered_json fields) = 0;
};

class FileOutbox final : public Outbox {
public:
    static constexpr size_t kDefaultMaxFileBytes = size_t{1} << 20;
    explicit FileOutbox(std::filesystem::path folder, size_t maxFileBytes = kDefaultMaxFileBytes);
    void Record(const std::string& service, const std::string& call, nlohmann::ordered_json fields) override;
    const std::filesystem::path& Folder() const { return folder; }

private:
    std::filesystem::path folder;
    size_t maxFileBytes;
    bool warned = false;
};

class MemoryOutbox final : public Outbox {
public:
    struct Entry {
        std::string service;
        std::string call;
        nlohmann::ordered_json fields;
    };
    void Record(const std::string& service, const std::string& call, nlohmann::ordered_json fields) override {
        entries.push_back({service, call, std::move(fields)});
    }
    const std::vector<Entry>& Entries() const { return entries; }
    // The entries of one service (and call, when given), in order.
    std::vector<Entry> Of(const std::string& service, const std::string& call = {}) const;
    void Clear() { entries.clear(); }

private:
    std::vector<Entry> entries;
};
