#pragma once
// The main screen's arena section: the three arena cards, of which only the arena for teams can
// be chosen (the other two answer "soon"), and the switch for voice chat in matches. Choosing
// checks the coins and opens the party lobby as leader, or alone while inviting is locked.
#include <memory>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "match/ArenaItem.h"

class AnimationArenaSection;
class ArenaItemPresenter;
class KitToggle;
class NakamaManager;

class ArenaSectionController : public Component {
public:
    static constexpr const char* kTemplateKey = "ArenaSection";

    // Editor-set.
    WeakRef<ArenaItemPresenter> teamFour;
    WeakRef<ArenaItemPresenter> normalTwo;
    WeakRef<ArenaItemPresenter> normalFour;
    WeakRef<KitToggle> arenaVoiceChatToggle;
    WeakRef<AnimationArenaSection> arenaSection;

    void OnCreated() override;
    void OnEnabled() override;
    [[nodiscard]] Task<void> Setup();
    void OnArenaItemSelected(const ArenaItem& arena);
    void OnShowSoonSmoothMessage();
    void OnVoiceChatToggleTrue();
    void OnVoiceChatToggleFalse();
    void OnArenaVoiceChatInfoButton();

    static void BuildTemplate(GameObject& root);

private:
    [[nodiscard]] Task<void> ArenaItemSelected(ArenaItem arena);
    [[nodiscard]] Task<void> SetVoiceChat(bool enabled);

    std::shared_ptr<NakamaManager> nakamaManager;
};
