/*
 * Makes a reward card from a catalogue template once and returns the same card on later calls,
 * remembering it only in the caller's weak reference.
 */
#include "tournament/CashRewardCards.h"

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "framework/core/GlobalLogger.h"
#include "framework/rewards/RewardItem.h"

RewardItem* ShownRewardCard(WeakRef<RewardItem>& card, const std::string& templateKey, GameObject* parent) {
    // A card destroyed since the last call reads as empty here, so a new one is made.
    if (!card) {
        auto* catalogue = AssetCatalogue::Current();
        GameObject* object = catalogue && parent ? catalogue->Instantiate(templateKey, parent) : nullptr;
        auto* made = object ? object->GetComponent<RewardItem>() : nullptr;
        if (!made) {
            GlobalLogger::LogError("The card template " + templateKey + " has no reward card");
            return nullptr;
        }
        card = WeakRef(made);
    }
    // A reused card may have been hidden in the meantime.
    card->GetGameObject().SetActive(true);
    return card.Get();
}
