#pragma once
// What the group tab's section and the search dialog share to list groups as rows: the fetch of
// the suggestions or of a search, with its failure caught, and making and clearing the rows.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "sdk/nakama/NakamaApiTypes.h"

class GameObject;
class GroupSearchItem;
class NakamaManager;

namespace group_rows {

// The suggested groups (`suggestions`) or the groups found by `searchTerm`; none when the call
// fails, which is logged under `owner`.
[[nodiscard]] Task<std::optional<std::vector<ApiGroup>>> Fetch(std::shared_ptr<NakamaManager> nakama, bool suggestions,
                                                               std::string searchTerm, std::string owner);
// A row made from the template `templateKey` under `content` and set up; throws without one.
GroupSearchItem& Add(const std::string& templateKey, GameObject* content, ApiGroup group, std::function<void()> onClick);
// `Clear` on every row, then the list emptied.
void Clear(std::vector<WeakRef<GroupSearchItem>>& rows);

}  // namespace group_rows
