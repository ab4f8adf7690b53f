#pragma once
// The group tab's section for a player without a group: suggested groups (largest first) added
// one row at a time, a search by name, and the button that creates a group. A newer listing
// replaces the rows of an older one that is still running; the older one adds nothing more.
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
    static constexpr const char* kEmptyTermMessage = "نام اتحاد نمیتواند خالی باشد";
    static constexpr const char* kLongTermMessage = "نام اتحاد باید تا 15 کاراکتر باشد!!";
    static constexpr size_t kMaxTermLength = 15;  // characters (code points)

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
    [[nodiscard]] Task<void> List(std::vector<ApiGroup> groups, uint64_t listing);
    void ShowLoading(bool shown);

    uint64_t listingCount = 0;  // the newest listing's number
};
