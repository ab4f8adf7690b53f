/*
 * Lists groups for two screens: Fetch gets the data, Add turns each group into a row, and Clear
 * removes the rows before the next listing. The two failures differ: a failed fetch is logged and
 * gives nullopt, while a row that cannot be made throws.
 */
#include "groups/GroupRowListing.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/Cancellation.h"
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "framework/core/GlobalLogger.h"
#include "groups/GroupSearchItem.h"
#include "server/NakamaManager.h"

namespace group_rows {

// The strings and the manager are taken by value so that they live in the coroutine while it
// waits.
Task<std::optional<std::vector<ApiGroup>>> Fetch(std::shared_ptr<NakamaManager> nakama, bool suggestions,
                                                 std::string searchTerm, std::string owner) {
    if (!nakama) {
        GlobalLogger::LogWarning(owner + ": no game server to list groups");
        co_return std::nullopt;
    }
    try {
        // Only one request is started; the search term is not used for suggestions.
        auto fetching = suggestions ? nakama->GetRandomGroups() : nakama->SearchForGroups(std::move(searchTerm));
        co_return co_await std::move(fetching);
    } catch (const TaskCanceledError&) {
        // Cancellation is passed on, so that it is not logged and returned as a failed load.
        throw;
    } catch (const std::exception& error) {
        GlobalLogger::LogWarning(owner + ": the groups did not load: " + error.what());
    }
    co_return std::nullopt;
}

GroupSearchItem& Add(const std::string& templateKey, GameObject* content, ApiGroup group, std::function<void()> onClick) {
    auto* catalogue = AssetCatalogue::Current();
    auto* made = catalogue && content ? catalogue->Instantiate(templateKey, content) : nullptr;
    auto* row = made ? made->GetComponent<GroupSearchItem>() : nullptr;
    if (!row) throw std::runtime_error("no group row template " + templateKey);
    row->Setup(std::move(group), std::move(onClick));
    return *row;
}

void Clear(std::vector<WeakRef<GroupSearchItem>>& rows) {
    // The references are weak, so rows already destroyed elsewhere are skipped.
    for (auto& item : rows) {
        if (auto* row = item.Get()) row->Clear();
    }
    rows.clear();
}

}  // namespace group_rows
