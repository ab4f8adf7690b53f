/*
 * Setup stores the players and the row level, writes the description line and starts Fill as a
 * task of its own. Fill walks the players and adds one list entry at a time, waiting for each
 * entry's set-up before it makes the next, so the popup can be gone whenever it resumes. Its
 * filter reads the mutual friends from the manager found at construction; without one the list
 * stays empty.
 */
#include "referral/Popup_Referred.h"

#include <utility>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Text.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/extensions/GameExtensionsText.h"
#include "referral/ReferredItemPresenter.h"
#include "server/NakamaManager.h"

Popup_Referred::Popup_Referred() : nakamaManager(ServiceLocator::TryFind<NakamaManager>()) {}

// The colour tags stay outside ToFixFarsi, so only the visible words and digits pass through it.
std::string Popup_Referred::RowDescription(int32_t rowLevel) {
    // Kept in logical order: the text layer lays it out right to left.
    return GameExtensions::ToFixFarsi("لیست دوستایت که به سطح ") + "<color=#" +
           GlobalLogger::ColorToHexString(Color::Yellow()) + "> " + GameExtensions::ToFixFarsi(std::to_string(rowLevel)) +
           " </color>" + GameExtensions::ToFixFarsi("رسیدن!");
}

void Popup_Referred::Setup(std::map<std::string, NakamaUserData> players, int32_t rowLevel) {
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    invitedUserIDNakamaUserDataDict = std::move(players);
    level = rowLevel;
    if (auto* text = descriptionText.Get()) {
        text->text = level == kAllPlayers ? GameExtensions::ToFixFarsi("لیست تمام دوستایی که دعوتت رو پذیرفتن!")
                                          : RowDescription(level);
    }
    // Started last, because Fill reads the players and the level set above.
    FireAndForget(StartTask([self = WeakRef(this)] { return Fill(self); }));
}

Task<void> Popup_Referred::Fill(WeakRef<Popup_Referred> self) {
    if (!self) co_return;
    // A copy, since the loop suspends inside its body and the popup's own map may be replaced or
    // destroyed meanwhile.
    const auto players = self->invitedUserIDNakamaUserDataDict;
    for (const auto& [userId, profile] : players) {
        if (!self) co_return;
        const auto nakama = self->nakamaManager;
        if (!nakama || !nakama->mutualFriendsDictionary.contains(userId)) continue;
        const bool allPlayers = self->level == kAllPlayers;
        // The match is exact: with level 7 a profile at Level 8 is left out, while -1 skips the
        // comparison.
        if (!allPlayers && profile.Level != self->level) continue;
        auto* catalogue = AssetCatalogue::Current();
        auto* parent = self->entriesParent.Get();
        GameObject* made = catalogue && parent ? catalogue->Instantiate(self->entryTemplate, parent) : nullptr;
        auto* entry = made ? made->GetComponent<ReferredItemPresenter>() : nullptr;
        // A missing catalogue, parent, template or presenter component all end here. The whole
        // fill stops, and entries already added stay.
        if (!entry) {
            GlobalLogger::LogError("Popup_Referred: no entry template " + self->entryTemplate);
            co_return;
        }
        auto entryRef = WeakRef(entry);
        co_await entry->Setup(profile, allPlayers);
        if (!self || !entryRef) co_return;
        self->referredItemPresentersDictionary[userId] = entryRef;
    }
}

// The flag makes a second call do nothing, so the sound and the base close run once.
void Popup_Referred::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("BUTTON");
    Popup::Close();
}
