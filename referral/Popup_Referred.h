#pragma once
// The players this player invited, all of them (level -1) or those of one row of the referral
// path (that level), each with its avatar, frame and name (and level, in the all-players list).
// Only invited players who are mutual friends are listed. The list is filled once per opening.
#include <map>
#include <memory>
#include <string>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/core/Popup.h"
#include "server/NakamaUserData.h"

class GameObject;
class NakamaManager;
class ReferredItemPresenter;
class Text;

class Popup_Referred : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_Referred";
    static constexpr int32_t kAllPlayers = -1;

    Popup_Referred();

    // Editor-set.
    WeakRef<Text> descriptionText;
    std::string entryTemplate = "ReferredItem";
    WeakRef<GameObject> entriesParent;

    std::map<std::string, NakamaUserData> invitedUserIDNakamaUserDataDict;
    int32_t level = kAllPlayers;
    std::map<std::string, WeakRef<ReferredItemPresenter>> referredItemPresentersDictionary;

    // Fills the list; nobody awaits it.
    void Setup(std::map<std::string, NakamaUserData> players, int32_t rowLevel);
    void Close() override;

    // The line above a row's list, with the level in yellow Persian digits.
    [[nodiscard]] static std::string RowDescription(int32_t rowLevel);

    static void BuildTemplate(GameObject& root);

private:
    [[nodiscard]] static Task<void> Fill(WeakRef<Popup_Referred> self);

    std::shared_ptr<NakamaManager> nakamaManager;
};
