#pragma once
// The group tab's section for a player without a group: suggested groups (largest first) added
// one row at a time, a search by name, and the button that creates a group. A newer listing
// replaces the rows of an older one that is still running; the older one adds nothing more. A
// listing that fails hides the loading indicator and says so in a short line.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "groups/GroupPageSectionTypes.h"
#include "sdk/nakama/NakamaApiTypes.h"

class Button;
class GroupSearchItem;
class Image;
class InputField;
class LoadingAnimation;
class NakamaManager;
class Sprite;

class PlayerHasNoGroupSection final : public Component {
public:
    static constexpr const char* kTemplateKey = "PlayerHasNoGroupSection";
    static constexpr const char* kLoadFailedText = "فهرست اتحادها باز نشد. کمی بعد دوباره امتحان کن.";

    std::shared_ptr<NakamaManager> nakamaManager;

    // Editor-set.
    WeakRef<InputField> groupSearchInput;
    WeakRef<Button> createGroupButton, searchGroupButton;
    WeakRef<Image> searchGroupButtonImage;
    std::shared_ptr<const Sprite> searchGroupButtonSprite, searchGroupButtonDefaultSprite;
    WeakRef<GameObject> groupItemsContent;
    std::string groupItemsTemplate = "GroupSearchItem";  // the row's catalogue key
    WeakRef<LoadingAnimation> loadingAnimationObject;
    double timeWaitForSeconds = 0.05;
    WeakRef<GameObject> loadFailedObject;  // the short line shown when a listing fails

    std::function<void(GroupPageSectionTypes)> switchSections;
    std::vector<WeakRef<GroupSearchItem>> groupSearchItems;

    void Setup(std::function<void(GroupPageSectionTypes)> switchSections);
    [[nodiscard]] Task<void> GetRandomGroups();
    [[nodiscard]] Task<void> Search(std::string searchTerm);
    void ClearLastSearchItems();
    void OnInputValueChanged(const std::string& text);
    void OnGroupItemClick();

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    void OnSearchButton();
    void OnCreateGroupButton();
    // Fetches with `fetch` and adds the rows one by one, unless a newer listing starts meanwhile.
    [[nodiscard]] Task<void> List(bool suggestions, std::string searchTerm);
    void ShowLoading(bool shown);
    void ShowFailed(bool shown);

    uint64_t listingCount = 0;  // the newest listing's number
    uint64_t inputListener = 0;
};
