// The online match screen's layout over the board: the versus layer, the bands above and below
// the board (settings, team bar, arena, gems; fold, hint, sticker, phrase, voice), the loading
// overlay and the start effect. The board itself is drawn by the world camera beneath the
// screen, so the middle of the screen stays clear.
#include <memory>

#include "board/AvatarContoller.h"
#include "board/BoardTemplates.h"
#include "engine/assets/AssetCatalogue.h"
#include "match/AvatarContollerBar.h"
#include "match/CurtainAnimationSoundPlayer.h"
#include "match/MatchStartBanner.h"
#include "engine/GameObject.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/Image.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/platform/PermissionCtrl.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/CurrencyBadge.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"
#include "match/OnlineGameLayout.h"
#include "match/Panel_OnlineGame.h"
#include "match/PlayerGetReadyController.h"
#include "match/TalkButton.h"
#include "match/TeamScoreController.h"

namespace {

constexpr float kBandHeight = 170;
constexpr float kBandInset = 300;  // from the screen's edge to the band, clear of the seats

// One state that plays `clip` once.
std::shared_ptr<const AnimatorController> OneShot(std::shared_ptr<AnimationClip> clip) {
    auto controller = std::make_shared<AnimatorController>();
    AnimatorState state;
    // The name has to be copied before the clip is moved into the state, because the moved-from
    // pointer is null.
    state.name = clip->name;
    state.clip = std::move(clip);
    controller->states.push_back(state);
    return controller;
}

// "OnlineGameStart": the versus emblem flashes once as the curtain opens.
std::shared_ptr<const AnimatorController> CurtainController() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "OnlineGameStart";
    clip->length = 0.5f;
    // The path "Flash" refers to the child of that name which BuildTemplate puts under the waiting
    // layer; renaming one without the other leaves the curve without a target. The alpha rises
    // from 0 to 0.8 in 0.15 seconds and is back at 0 when the clip ends at 0.5.
    clip->curves.push_back({"Flash", AnimatedProperty::Alpha, {{0, 0}, {0.15f, 0.8f}, {0.5f, 0}}});
    // The curtain's sounds: its start, the flash, and the impact as it falls open.
    for (const auto& [time, function] : {std::pair{0.0f, "PlayCurtainStartSound"}, std::pair{0.15f, "PlayCurtainSound"},
                                         std::pair{0.45f, "PlayImpactSound"}}) {
        AnimationEvent event;
        event.time = time;
        // The events find their methods by name on the CurtainAnimationSoundPlayer, which is added
        // to the same object as the animator, so these strings must match its methods. The last
        // event, at 0.45, must stay within the clip's 0.5 seconds.
        event.functionName = function;
        clip->events.push_back(std::move(event));
    }
    auto controller = std::make_shared<AnimatorController>();
    AnimatorState idle;
    // Idle carries no clip, so nothing flashes and no sound event fires while the curtain rests in
    // it.
    idle.name = "Idle";
    controller->states.push_back(idle);
    AnimatorState open;
    open.name = clip->name;
    open.clip = clip;
    controller->states.push_back(open);
    return controller;
}

// The glow that marks a button as usable.
GameObject& Glow(Ui parent, float side) {
    // IgnoreLayout lets the glow be larger than the slot without pushing its neighbours: 240 in a
    // slot of 170 spills over by 35 on each side.
    Ui glow = parent.Child("Available").Anchor(Ui::kCenter).Size(side, side).IgnoreLayout();
    glow.Picture("UI/Glow");
    return glow.Object();
}

// A round action button with a price under it; the price's gem picture and text.
struct PricedButton {
    // Plain pointers to objects that the template's tree owns. They serve to pass the parts from
    // BuildPriced to BuildTemplate, which stores them as weak references.
    Button* button = nullptr;
    Text* price = nullptr;
    Image* gem = nullptr;
    GameObject* glow = nullptr;
    GameObject* root = nullptr;
};

// The name serves twice: "Hint" gives a slot "Hint" and inside it a button "HintButton". The root
// is the whole slot, so switching it off hides button, price and glow together.
PricedButton BuildPriced(Ui row, const std::string& name, const std::string& icon) {
    Ui slot = row.Child(name).Size(170, 170);
    PricedButton made;
    made.root = &slot.Object();
    made.glow = &Glow(slot, 240);
    auto& button = GameButton::BuildIcon(slot, name + "Button", icon, 140);
    made.button = button.button.Get();
    Ui price = slot.Child("Price").Anchor(Ui::kBottom).Size(170, 56).Offset(0, -22);
    price.Frame("toast");
    Ui gem = price.Child("Gem").Anchor(Ui::kRight).Size(44, 44).Offset(-30, 0);
    made.gem = &gem.Picture("Gem");
    Ui text = price.Child("Text").Stretch({12, 56, 0, 0});
    // The placeholder is already a Persian zero, and the flag below keeps prices set later in the
    // same digits.
    made.price = &text.Label("۰", "Caption", TextAnchor::MiddleCenter);
    made.price->persianDigits = true;
    return made;
}

}  // namespace

void Panel_OnlineGame::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    // The component is added before any widget, since everything below fills its fields, and the
    // listeners hold a weak reference to it.
    auto& screen = root.AddComponent<Panel_OnlineGame>();
    screen.permissionCtrl = WeakRef(&root.AddComponent<PermissionCtrl>());
    // Just the board's key is stored; no board is built with the screen.
    screen.pemtarGamePrefab = BoardTemplateKeys::Board;
    Ui ui = Ui::Root(root);
    // The seats in the four corners, outside the bands.
    if (auto* catalogue = AssetCatalogue::Current()) {
        // Without a catalogue, or if the template lacks the component, avatarContoller stays null,
        // which is why the match handlers test it before greying a seat. The wrapper is owned by
        // the screen, while the component it refers to belongs to the tree under the root.
        if (auto* bar = catalogue->Instantiate(AvatarContoller::kTemplateKey, &root)) {
            if (auto* seats = bar->GetComponent<AvatarContoller>()) screen.avatarContoller = std::make_unique<AvatarContollerBar>(*seats);
        }
    }

    // ---- above the board: settings, the team bar, the arena and the gems
    Ui top = ui.Child("TopBand").StretchWidth(kBandHeight, 1).Offset(0, -kBandInset);
    auto& settings = GameButton::BuildIcon(top.Child("Settings").Anchor(Ui::kLeft).Size(130, 130).Offset(110, 0),
                                           "SettingsButton", "UI/Icon_Settings", 120);
    screen.settingsButton = settings.button;
    auto& gems = CurrencyBadge::Build(top.Child("Gems").Anchor(Ui::kRight).Size(260, 90).Offset(-160, 0), "GemBadge",
                                      CurrencyKind::Gem, false, {260, 90});
    screen.gemText = gems.amount;
    Ui arena = top.Child("Arena").Anchor(Ui::kLeft).Size(110, 110).Offset(195, 0);
    screen.arenaImage = WeakRef(&arena.Picture("ArenaType_NormalTwo"));
    auto& team = OnlineGameLayout::BuildTeamScoreBar(ui);
    screen.teamScoreController = WeakRef(&team);
    screen.teamScoreGameObject = WeakRef(&team.GetGameObject());
    // The bar is wired first and then hidden, so a match without teams shows none and a team match
    // has to switch it on.
    team.GetGameObject().SetActive(false);

    // ---- below the board: the player's actions
    Ui bottom = ui.Child("BottomBand").StretchWidth(kBandHeight + 40, 0).Offset(0, kBandInset);
    // The row places its children in the order they are created: hint, fold, sticker, chat, voice.
    // Five slots of 170 take 850 in width, plus four gaps, which is the figure to check before
    // adding another button.
    Ui row = bottom.Child("Actions").Stretch().Row("m", {}, TextAnchor::MiddleCenter);
    PricedButton hint = BuildPriced(row, "Hint", "UI/Icon_Hint");
    screen.hintButton = WeakRef(hint.button);
    screen.hintCostText = WeakRef(hint.price);
    screen.hintAvailableParticleGameObject = WeakRef(hint.glow);
    // The info mark hangs on the hint's slot and not on the row, so it moves and hides with the
    // hint. IgnoreLayout keeps it from being arranged as content, and raycastTarget lets its
    // picture receive the press.
    Ui tutorial = Ui(*hint.root).Child("HintTutorial").Anchor(Ui::kTopRight).Size(64, 64).Offset(-10, -4).IgnoreLayout();
    tutorial.Picture("UI/Icon_Info").raycastTarget = true;
    tutorial.Add<Button>().onClick.AddPersistentListener([self = WeakRef(&screen)] {
        if (self) self->OnTutorialHintButtonClicked();
    });
    screen.hintTutorialGameObject = WeakRef(&tutorial.Object());
    PricedButton fold = BuildPriced(row, "Fold", "UI/Icon_Refresh");
    screen.foldButton = WeakRef(fold.button);
    screen.foldCostText = WeakRef(fold.price);
    screen.foldCostImage = WeakRef(fold.gem);
    screen.foldAvailableParticleGameObject = WeakRef(fold.glow);
    // The whole slot is kept as well as the button, so that fold can be removed from the row
    // together with its price and glow.
    screen.foldGameObject = WeakRef(fold.root);
    // For buttons without price or glow. The lambda holds the row by reference, so it must not
    // outlive this method.
    auto plain = [&row](const std::string& name, const std::string& icon) {
        Ui slot = row.Child(name).Size(170, 170);
        return GameButton::BuildIcon(slot, name + "Button", icon, 140).button;
    };
    screen.stickerButton = plain("Sticker", "UI/Icon_Star");
    screen.chatButton = plain("Chat", "UI/Icon_Chat");
    Ui voiceSlot = row.Child("Voice").Size(170, 170);
    // The talk button reports its press and its release: held, the player speaks.
    Ui voice = voiceSlot.Child("VoiceChatButton").Size(140, 140);
    Image& voiceFace = voice.Picture("UI/Button_Icon");
    voiceFace.raycastTarget = true;
    auto& talk = voice.Add<TalkButton>();
    talk.targetGraphic = WeakRef<Graphic>(&voiceFace);
    // White leaves the face untinted when highlighted, selected or disabled. The pressed colour is
    // not touched here, so holding the button can still look different.
    talk.colors.highlightedColor = talk.colors.selectedColor = talk.colors.disabledColor = Color::White();
    voice.Child("Icon").Size(70, 70).Offset(0, 4).Picture("UI/Icon_Mic");
    // Press and release belong together: Down begins the speaking and Up ends it, so a change to
    // one listener needs the same care in the other.
    talk.onPress.AddPersistentListener([self = WeakRef(&screen)] {
        if (self) self->OnMicBtn_Down();
    });
    talk.onRelease.AddPersistentListener([self = WeakRef(&screen)] {
        if (self) self->OnMicBtn_Up();
    });
    screen.voiceChatButton = WeakRef<Button>(&talk);
    auto micAnimator = &voice.Object().AddComponent<Animator>();
    screen.micButtonAnimator = WeakRef(micAnimator);
    // Two faces share the voice slot. The muted one starts visible and the talk button is switched
    // off below, so the player cannot speak until voice is enabled, when the two have to be
    // swapped.
    auto& voiceOff = GameButton::BuildIcon(voiceSlot, "DisabledVoiceButton", "UI/Icon_MicOff", 140);
    screen.disabledVoiceButton = voiceOff.button;
    voice.Object().SetActive(false);
    Ui test = ui.Child("PrintBoard").Anchor(Ui::kBottomLeft).Size(10, 10);
    auto& print = test.Add<Button>();
    screen.printBoard = WeakRef(&print);
    // The button exists so that its field is filled, but it starts inactive and cannot be pressed.
    test.Object().SetActive(false);

    // ---- the start effect over the board
    Ui start = ui.Child("StartGame").Anchor(Ui::kCenter).Size(900, 900);
    start.Picture("UI/Glow");
    auto startClip = std::make_shared<AnimationClip>();
    startClip->name = "Play";
    startClip->length = 1.5f;
    // An empty path means the animated object itself. The glow reaches its peak alpha of 0.9 at
    // 0.3 seconds and then fades while it keeps growing from 0.4 to 1.3.
    startClip->curves.push_back({"", AnimatedProperty::Alpha, {{0, 0}, {0.3f, 0.9f}, {1.5f, 0}}});
    startClip->curves.push_back({"", AnimatedProperty::ScaleXY, {{0, 0.4f}, {1.5f, 1.3f}}});
    // The extra key at 1.49 holds the value at 1 until just before the end; with two keys alone it
    // would fall across the whole clip. At 1.5 the object switches itself off, so nobody has to
    // hide it and each new start must activate it again.
    startClip->curves.push_back({"", AnimatedProperty::Active, {{0, 1}, {1.49f, 1}, {1.5f, 0}}});
    start.Add<Animator>().controller = OneShot(startClip);
    screen.startGameParticleGameObject = WeakRef(&start.Object());
    // It starts inactive so that the effect does not play as soon as the screen opens.
    start.Object().SetActive(false);

    // ---- the versus layer
    Ui wait = ui.Child("WaitGameGetReady").Stretch();
    screen.waitGameGetReadyGameObject = WeakRef(&wait.Object());
    auto& curtain = wait.Fill("navyDeep");
    screen.waitGameGetReadyImage = WeakRef(&curtain);
    auto& curtainAnimator = wait.Add<Animator>();
    // The animator and the sound player must sit on the same object, as the curtain's clip calls
    // the player's methods by name.
    curtainAnimator.controller = CurtainController();
    wait.Add<CurtainAnimationSoundPlayer>();
    screen.waitGameGetReadyAnimator = WeakRef(&curtainAnimator);
    screen.popupStartGameAsset = MatchStartBanner::kTemplateKey;
    Ui readyArena = wait.Child("ArenaIcon").Anchor(Ui::kTop).Size(150, 150).Offset(0, -35);
    screen.gameReadyArenaImage = WeakRef(&readyArena.Picture("ArenaType_NormalTwo"));
    // The versus view is a child of the waiting layer and is visible just while that layer is
    // active.
    auto& versus = OnlineGameLayout::BuildVersus(wait);
    screen.playerGetReadyController = WeakRef(&versus);
    Ui flash = wait.Child("Flash").Stretch();
    // The flash starts fully transparent because the curve drives its alpha during the opening
    // clip alone; otherwise a white sheet would cover the versus layer beforehand.
    flash.Picture("UI/White", false).color.a = 0;
    wait.Object().SetActive(false);

    // ---- the loading overlay
    auto& loading = LoadingAnimation::Build(root);
    // The screen keeps the overlay's object and not its component, which is enough to switch it on
    // and off, as the cancellation does.
    screen.loadingAnimation = loading.loadingGameObject;
}

void Panel_OnlineGame::OnCreatedChecks() const {
#ifndef NDEBUG
    // Each field is paired with its name so that a missing one can be reported by name. With
    // NDEBUG defined the method is empty, so release builds must not rely on it. avatarContoller
    // is not listed; its users test it for null themselves.
    CheckEditorFields(kTemplateKey, {{"pemtarGamePrefab", !pemtarGamePrefab.empty()},
                                     {"arenaImage", arenaImage.Get() != nullptr},
                                     {"gameReadyArenaImage", gameReadyArenaImage.Get() != nullptr},
                                     {"teamScoreController", teamScoreController.Get() != nullptr},
                                     {"gemText", gemText.Get() != nullptr},
                                     {"hintButton", hintButton.Get() != nullptr},
                                     {"foldButton", foldButton.Get() != nullptr},
                                     {"settingsButton", settingsButton.Get() != nullptr},
                                     {"stickerButton", stickerButton.Get() != nullptr},
                                     {"chatButton", chatButton.Get() != nullptr},
                                     {"voiceChatButton", voiceChatButton.Get() != nullptr},
                                     {"disabledVoiceButton", disabledVoiceButton.Get() != nullptr},
                                     {"photonVoicePrefab", !photonVoicePrefab.empty()},
                                     {"permissionCtrl", permissionCtrl.Get() != nullptr},
                                     {"hintCostText", hintCostText.Get() != nullptr},
                                     {"foldCostText", foldCostText.Get() != nullptr},
                                     {"foldCostImage", foldCostImage.Get() != nullptr},
                                     {"loadingAnimation", loadingAnimation.Get() != nullptr},
                                     {"waitGameGetReadyGameObject", waitGameGetReadyGameObject.Get() != nullptr},
                                     {"playerGetReadyController", playerGetReadyController.Get() != nullptr},
                                     {"startGameParticleGameObject", startGameParticleGameObject.Get() != nullptr}});
#endif
}
