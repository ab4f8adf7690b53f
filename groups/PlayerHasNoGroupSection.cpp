/*
 * Connects the section's input and buttons to its group listings. Set-up, a refused search term
 * and a click on a row lead to GetRandomGroups, an accepted term leads to Search, and both end in
 * List, which fetches the groups and adds the rows. Listings may overlap, so each takes a number
 * from listingCount and compares it after every wait; only the newest goes on to touch the rows
 * and the indicators. OnCreated has to run before Setup, because the first fetch already uses the
 * manager found there.
 */
#include "groups/PlayerHasNoGroupSection.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/widgets/LoadingAnimation.h"
#include "groups/GroupRowListing.h"
#include "groups/GroupSearchItem.h"
#include "groups/GroupSearchTerm.h"
#include "groups/Popup_CreateGroup.h"
#include "server/NakamaManager.h"

void PlayerHasNoGroupSection::OnCreated() { nakamaManager = ServiceLocator::TryFind<NakamaManager>(); }

void PlayerHasNoGroupSection::ShowLoading(bool shown) {
    if (auto* loading = loadingAnimationObject.Get()) loading->SetShown(shown);
}

void PlayerHasNoGroupSection::ShowFailed(bool shown) {
    if (auto* note = loadFailedObject.Get()) note->SetActive(shown);
}

void PlayerHasNoGroupSection::Setup(std::function<void(GroupPageSectionTypes)> callback) {
    switchSections = std::move(callback);
    FireAndForget(StartTask([this] { return GetRandomGroups(); }));
    auto self = WeakRef(this);
    if (auto* input = groupSearchInput.Get()) {
        // One listener however often the section is set up.
        input->onValueChanged.RemoveListener(inputListener);
        // The returned number is kept because the next set-up needs it to remove exactly this
        // listener.
        inputListener = input->onValueChanged.AddListener([self](const std::string& text) {
            if (self) self->OnInputValueChanged(text);
        });
    }
    if (auto* create = createGroupButton.Get()) {
        // This clears every listener of the button, whereas the input above loses only the
        // section's own.
        create->onClick.RemoveAllListeners();
        create->onClick.AddListener([self] {
            if (self) self->OnCreateGroupButton();
        });
    }
    if (auto* search = searchGroupButton.Get()) {
        search->onClick.RemoveAllListeners();
        search->onClick.AddListener([self] {
            if (self) self->OnSearchButton();
        });
    }
}

void PlayerHasNoGroupSection::OnCreateGroupButton() {
    PlayDialogSound("BUTTON");
    auto* coordinator = ClientCoordinator::Instance();
    auto* dialog = coordinator ? coordinator->OpenPopup<Popup_CreateGroup>(false) : nullptr;
    if (!dialog) return;
    auto self = WeakRef(this);
    // The dialog runs this after a successful creation. The section may be gone by then, and
    // calling an empty std::function would throw, so both are tested.
    dialog->Setup([self] {
        if (self && self->switchSections) self->switchSections(GroupPageSectionTypes::GroupChat);
    });
}

void PlayerHasNoGroupSection::OnSearchButton() {
    PlayDialogSound("BUTTON");
    auto* input = groupSearchInput.Get();
    std::string term = input ? input->GetText() : std::string();
    const auto check = GroupSearchTerm::Check(term);
    if (check != GroupSearchTermCheck::Search) {
        // A refused term still refreshes the suggestions, so the list does not keep the rows of an
        // earlier search.
        FireAndForget(StartTask([this] { return GetRandomGroups(); }));
        GroupSearchTerm::ShowRefusal(check);
        return;
    }
    // Search does not clear the rows itself, unlike GetRandomGroups, so it has to happen here.
    ClearLastSearchItems();
    // Without mutable the captured term would be const and the move would turn into a copy.
    FireAndForget(StartTask([this, term = std::move(term)]() mutable { return Search(std::move(term)); }));
}

void PlayerHasNoGroupSection::OnInputValueChanged(const std::string& text) {
    if (auto* image = searchGroupButtonImage.Get()) {
        image->sprite = text.empty() ? searchGroupButtonDefaultSprite : searchGroupButtonSprite;
    }
}

void PlayerHasNoGroupSection::OnGroupItemClick() { FireAndForget(StartTask([this] { return GetRandomGroups(); })); }

void PlayerHasNoGroupSection::ClearLastSearchItems() { group_rows::Clear(groupSearchItems); }

// Not a coroutine itself: the old rows go at once when it is called, and the caller receives
// List's task.
Task<void> PlayerHasNoGroupSection::GetRandomGroups() {
    ClearLastSearchItems();
    return List(true, {});
}

Task<void> PlayerHasNoGroupSection::Search(std::string searchTerm) { return List(false, std::move(searchTerm)); }

// A listing that a newer one overtakes stops adding rows (the newer one has cleared them) and
// leaves the loading indicator to the newer one.
Task<void> PlayerHasNoGroupSection::List(bool suggestions, std::string searchTerm) {
    auto self = WeakRef(this);
    // If listing 3 is still waiting when 4 starts, 3 finds 3 != 4 at its next check and ends
    // without touching anything.
    const uint64_t listing = ++listingCount;
    ShowLoading(true);
    ShowFailed(false);
    auto fetching = group_rows::Fetch(nakamaManager, suggestions, std::move(searchTerm), kTemplateKey);
    auto groups = co_await std::move(fetching);
    // The section is tested first, because listingCount is a member and must not be read once the
    // section is gone.
    if (!self || listing != listingCount) co_return;
    // No result means failure. An empty result is a success: no rows are added and the failure
    // note stays hidden.
    if (!groups) {
        ShowLoading(false);
        ShowFailed(true);
        co_return;
    }
    for (auto& group : *groups) {
        auto& row = group_rows::Add(groupItemsTemplate, groupItemsContent.Get(), std::move(group), [self] {
            if (self) self->OnGroupItemClick();
        });
        // The row is recorded before the wait, so a newer listing that starts during the delay
        // clears this one too.
        groupSearchItems.push_back(WeakRef(&row));
        // The delay spreads the rows out: at the default 0.05, 20 rows take about one second.
        co_await Delay(timeWaitForSeconds);
        if (!self || listing != listingCount) co_return;
    }
    ShowLoading(false);
}
