/*
 * Fills the dialog with one listing at a time. Opening it, or tapping search with a refused term,
 * starts a listing of suggestions; an accepted term starts one by name. Both run through List,
 * which takes a number from listingCount, so a fetch that returns after a newer listing has begun
 * leaves the rows, the overlay and the failure note to the newer one. List only appends rows, so
 * they have to be cleared before it starts.
 */
#include "groups/Popup_SearchGroup.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ServiceLocator.h"
#include "framework/widgets/LoadingAnimation.h"
#include "groups/GroupRowListing.h"
#include "groups/GroupSearchItem.h"
#include "groups/GroupSearchTerm.h"
#include "server/NakamaManager.h"

void Popup_SearchGroup::OnCreated() {
    Popup::OnCreated();
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
}

void Popup_SearchGroup::ShowLoading(bool shown) {
    if (auto* overlay = loadingAnimation.Get()) overlay->SetShown(shown);
}

void Popup_SearchGroup::ShowFailed(bool shown) {
    if (auto* note = loadFailedObject.Get()) note->SetActive(shown);
}

void Popup_SearchGroup::Setup() {
    InitCanvas("Popup");
    PlayPopupAnimation();
    GetRandomGroups();
    auto self = WeakRef(this);
    if (auto* search = searchGroupButton.Get()) {
        search->onClick.RemoveAllListeners();
        search->onClick.AddListener([self] {
            if (self) self->OnSearchButton();
        });
    }
    if (auto* input = groupSearchInput.Get()) {
        input->onValueChanged.AddListener([self](const std::string& text) {
            if (self) self->OnInputValueChanged(text);
        });
    }
}

void Popup_SearchGroup::OnSearchButton() {
    PlayDialogSound("BUTTON");
    auto* input = groupSearchInput.Get();
    std::string term = input ? input->GetText() : std::string();
    const auto check = GroupSearchTerm::Check(term);
    // A refused term still replaces the old results with suggestions; the refusal is shown on top
    // of a listing that is already under way.
    if (check != GroupSearchTermCheck::Search) {
        GetRandomGroups();
        GroupSearchTerm::ShowRefusal(check);
        return;
    }
    ClearLastSearchItems();
    Search(std::move(term));
}

void Popup_SearchGroup::OnInputValueChanged(const std::string& text) {
    if (auto* image = searchGroupButtonImage.Get()) {
        // Only emptiness picks the sprite; whether the term may be searched is decided on the tap.
        image->sprite = text.empty() ? searchGroupButtonDefaultSprite : searchGroupButtonSprite;
    }
}

void Popup_SearchGroup::ClearLastSearchItems() { group_rows::Clear(groupSearchItems); }

void Popup_SearchGroup::GetRandomGroups() {
    ClearLastSearchItems();
    FireAndForget(StartTask([this] { return List(true, {}); }));
}

// Does not clear the rows itself: OnSearchButton does that first, and without it the new results
// would be added after the old ones.
void Popup_SearchGroup::Search(std::string searchTerm) {
    FireAndForget(StartTask([this, term = std::move(searchTerm)]() mutable { return List(false, std::move(term)); }));
}

// Every row of a listing at once; a listing that a newer one overtakes adds nothing.
Task<void> Popup_SearchGroup::List(bool suggestions, std::string searchTerm) {
    auto self = WeakRef(this);
    const uint64_t listing = ++listingCount;
    ShowLoading(true);
    ShowFailed(false);
    auto fetching = group_rows::Fetch(nakamaManager, suggestions, std::move(searchTerm), kTemplateKey);
    auto groups = co_await std::move(fetching);
    // If listing 1 is still fetching when listing 2 starts, listingCount is 2 by the time 1
    // resumes, so 1 stops here and the overlay stays up for 2. The self test comes first because
    // listingCount belongs to the dialog.
    if (!self || listing != listingCount) co_return;
    if (groups) {
        for (auto& group : *groups) {
            auto& row = group_rows::Add(groupItemsTemplate, groupItemsContent.Get(), std::move(group), [self] {
                if (self) self->OnGroupItemClick();
            });
            groupSearchItems.push_back(WeakRef(&row));
        }
    }
    ShowLoading(false);
    // An empty list counts as success and shows no note; only a missing result does.
    ShowFailed(!groups);
}

void Popup_SearchGroup::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("BUTTON");
    Popup::Close();
}
