#pragma once
// The group search dialog: up to 30 suggested groups, largest first, and a search by name, all
// rows of a listing at once. A row's tap closes every dialog, this one included, and opens the
// group's inspector. A newer listing replaces the rows of an older one still running; a listing
// that fails drops the overlay and says so in a short line, the close button working.
#include <memory>
#include <string>
#include <vector>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "party/GroupSearchDialog.h"
#include "sdk/nakama/NakamaApiTypes.h"

class Button;
class GroupSearchItem;
class Image;
class InputField;
class NakamaManager;
class Sprite;

class Popup_SearchGroup : public GroupSearchDialog {
public:
    static constexpr const char* kLoadFailedText = "فهرست اتحادها باز نشد. کمی بعد دوباره امتحان کن.";

    std::shared_ptr<NakamaManager> nakamaManager;

    // Editor-set.
    WeakRef<InputField> groupSearchInput;
    WeakRef<Button> searchGroupButton;
    WeakRef<Image> searchGroupButtonImage;
    std::shared_ptr<const Sprite> searchGroupButtonSprite, searchGroupButtonDefaultSprite;
    WeakRef<GameObject> groupItemsContent;
    std::string groupItemsTemplate = "GroupSearchItem";  // the row's catalogue key
    WeakRef<GameObject> loadFailedObject;

    std::vector<WeakRef<GroupSearchItem>> groupSearchItems;

    void Setup() override;
    // Both start their listing and return at once.
    void GetRandomGroups();
    void Search(std::string searchTerm);
    void ClearLastSearchItems();
    void OnInputValueChanged(const std::string& text);
    void OnGroupItemClick() {}
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    void OnSearchButton();
    [[nodiscard]] Task<void> List(bool suggestions, std::string searchTerm);
    void ShowLoading(bool shown);
    void ShowFailed(bool shown);

    uint64_t listingCount = 0;  // the newest listing's number
};
