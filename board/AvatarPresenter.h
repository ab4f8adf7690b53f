#pragma once
// One seat of the player bar, at one screen corner: the player's avatar in its frame on a card
// of the seat's colour, the name, the score and the turn's timer ring; a pulse while they
// speak, the buttons to mute or inspect them, the stickers and quick-chat phrases they send,
// and the grey look of a player who lost or left. The player bar is its only caller apart from
// its own buttons.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/AvatarData.h"
#include "board/PlayerPlacement.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "engine/world/Sprite.h"
#include "match/ArenaItem.h"

class Animator;
class Button;
class CosmeticLoader;
class EventBroker;
class FoldPathController;
class GameObject;
class GrayscaleEffect;
class Image;
class Text;

class AvatarPresenter final : public Component {
public:
    static constexpr const char* SpeakingState = "PlayButton";
    static constexpr const char* SilentState = "ResetButton";
    static constexpr const char* VoiceOffToast = "حریف صداش رو بسته!";
    static constexpr float StickerSize = 200;

    // Editor-set.
    WeakRef<Image> turnCardImage;
    std::vector<std::shared_ptr<const Sprite>> turnCardSpriteList;  // one card per seat, seat 1 first
    WeakRef<Image> avatarImage;
    WeakRef<Image> outerFrameImage;
    std::shared_ptr<const Sprite> looseOrLeftAvatarSprite;
    WeakRef<Image> fillImage;  // the timer ring
    WeakRef<Text> playerNameText;
    WeakRef<Text> scoreText;
    Color playerNameColorOn = Color::White();
    Color playerNameColorOff = Color::White();
    WeakRef<Animator> speakingAnimator;
    WeakRef<Button> inspectProfileButton;
    WeakRef<Button> giftButton;
    WeakRef<Button> disabledVoiceChatButton;
    WeakRef<Button> micButton;
    WeakRef<Image> micButtonTargetImage;
    std::shared_ptr<const Sprite> muteSprite;
    std::shared_ptr<const Sprite> unMuteSprite;
    std::vector<WeakRef<GrayscaleEffect>> grayScaleIiEffects;
    WeakRef<GameObject> bubbleHolder;
    WeakRef<Image> chatImage;
    WeakRef<GameObject> stickerHolder;
    float stickerDestroyTime = 3;
    float chatDestroyTime = 3;
    WeakRef<FoldPathController> foldPathController;
    WeakRef<GameObject> seatBody;  // everything the seat draws; its own turn pulse scales it

    // State, readable by the owner.
    AvatarData avatarData;
    PlayerPlaceId playerPlaceId = PlayerPlaceId::DownLeft;
    std::function<void(bool)> InputEnableAction;
    ArenaItem arenaItem;
    bool isTurnOn = false;
    bool IsLeftOrLooser = false;
    bool IsMuted = false;
    bool IsSpeaking = false;
    WeakRef<GameObject> stickerInBubble;

    void SetupOffline(AvatarData avatarData, PlayerPlaceId playerPlaceId);
    void SetupOnline(AvatarData avatarData, PlayerPlaceId playerPlaceId, std::function<void(bool)> inputEnableAction,
                     ArenaItem arenaItem);

    void UpdateScore(int32_t score);
    void UpdateAvatar(bool turnOn);
    void SetTimerOn(float time);
    // A turn already under way (a rejoin): the ring starts at the share of the turn that is left
    // and empties when the turn ends, `remainTime` from now.
    void SetTimerOnByOffset(float remainTime, float time);
    void SetTimerOff();
    void AnimatePlayerName(bool turnOn);
    void AnimateScoreText(bool turnOn);
    void UpdateSpeaking(bool isSpeaking);
    void SetGrayscaleOnLooseOrLeft(bool grayScaleEnabled);
    void SetSticker(std::string stickerName);
    void SetChat(std::string chatName);
    void ShowFoldAnimation();

    // The seat's buttons.
    void OnInspectProfile();
    void OnMuteButtonClicked();
    void OnDisabledVoiceChatButtonClicked();

    // The timer ring's fill now (0 when it is off).
    [[nodiscard]] float TimerFill() const;
    // Whether the bubble is up, and the phrase or sticker in it.
    [[nodiscard]] bool IsBubbleShown() const;

protected:
    void OnCreated() override;

private:
    void CommonDrawing();
    [[nodiscard]] Task<void> DrawCosmetics(NakamaUserData profile);
    [[nodiscard]] Task<void> ShowSticker(std::string stickerName, uint64_t bubble);
    [[nodiscard]] Task<void> ShowChat(std::string chatName, uint64_t bubble);
    [[nodiscard]] Task<void> OpenProfile(std::string userId);
    // Pops the bubble up with the phrase or the sticker place shown; completes when it is up.
    [[nodiscard]] Task<void> PopBubble(bool sticker);
    void RunTimer(float from, float duration);
    void SetVoiceButtons();

    std::shared_ptr<CosmeticLoader> cosmeticLoader;
    std::shared_ptr<EventBroker> eventBroker;
    uint64_t bubbleShown = 0;  // counts the bubbles: only the newest one's time hides it
};
