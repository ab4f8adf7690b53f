#pragma once
// Platform services that record into a memory outbox, installed for the life of the object, with
// a fresh service registry. Build it after the test world (it needs the data folder).
#include <memory>
#include <string>
#include <vector>

#include "framework/platform/FirebaseManager.h"
#include "framework/platform/PlatformServices.h"
#include "framework/core/ServiceLocator.h"
#include "sdk/outbox/Outbox.h"

struct RecordingPlatform {
    explicit RecordingPlatform(const std::filesystem::path& dataFolder,
                               PermissionAnswer answer = PermissionAnswer::Denied)
        : services(PlatformServices::InMemory(outbox, dataFolder / "permissions.json", answer)) {
        PlatformServices::Install(services);
        FirebaseManager::ResetForTests();
        ServiceLocator::Clear();
        ServiceLocator::Init();
    }
    ~RecordingPlatform() {
        ServiceLocator::Clear();
        PlatformServices::ResetShared();
        FirebaseManager::ResetForTests();
    }
    RecordingPlatform(const RecordingPlatform&) = delete;
    RecordingPlatform& operator=(const RecordingPlatform&) = delete;

    // The ids of the design events sent so far, in order.
    [[nodiscard]] std::vector<std::string> DesignIds() const {
        std::vector<std::string> ids;
        for (const auto& e : outbox->Of(GameAnalyticsStandin::kService, "design")) ids.push_back(e.fields["event_id"]);
        return ids;
    }
    [[nodiscard]] std::vector<MemoryOutbox::Entry> Sent(const std::string& service, const std::string& call = {}) const {
        return outbox->Of(service, call);
    }

    std::shared_ptr<MemoryOutbox> outbox = std::make_shared<MemoryOutbox>();
    PlatformServices services;
};
