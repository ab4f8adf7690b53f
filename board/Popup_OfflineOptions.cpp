/*
 * Runs the dialog that picks the opponents and the player count of an offline game. A choice has
 * two separate halves: the OnClickSelect methods record it, and the highlight methods change only
 * its look, so callers must use both. OnClickPlayBtn reads the recorded choices, opens the game
 * screen, loads the board and starts the game there. The dialog may vanish during that wait, so
 * the method works from local copies.
 */
#include "board/Popup_OfflineOptions.h"

#include <exception>
#include <string>

#include "board/OfflineGameScreen.h"
#include "board/PemtarPresenterConfigScriptableObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"

// Every value but FourPlayer reads as "TwoPlayer".
const char* SelectPlayerEnumName(Popup_OfflineOptions::SelectPlayerEnum count) {
    return count == Popup_OfflineOptions::SelectPlayerEnum::FourPlayer ? "FourPlayer" : "TwoPlayer";
}

void Popup_OfflineOptions::OnCreated() {
    Popup::OnCreated();
    // May stay empty; OnClickPlayBtn then makes a loader of its own.
    assetLoader = ServiceLocator::TryFind<AssetLoader>();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"textLocalPlay", textLocalPlay.Get() != nullptr},
                                     {"textVersus", textVersus.Get() != nullptr},
                                     {"textTwoPlayer", textTwoPlayer.Get() != nullptr},
                                     {"textFourPlayer", textFourPlayer.Get() != nullptr}});
#endif
}

void Popup_OfflineOptions::Setup() {
    InitCanvas("Popup");
    PlayPopupAnimation();
    selectModeEnum = GamePlatform::OfflineLocal;
    selectPlayerEnum = SelectPlayerEnum::TwoPlayer;
    // The highlights follow the reset choices, so what is lit is what play starts.
    LocalPlayBtnOnClicked();
    TwoPlayerOnClicked();
}

// Leaves the highlight alone; the option's listener changes that with a second call.
void Popup_OfflineOptions::OnClickSelectMode(GamePlatform mode) {
    PlayDialogSound("BUTTON");
    selectModeEnum = mode;
}

void Popup_OfflineOptions::OnClickSelectPlayer(SelectPlayerEnum count) {
    PlayDialogSound("BUTTON");
    selectPlayerEnum = count;
}

// Lights one option of a pair and dims the other. The label colours come first because they need
// no catalogue: without one the shadows still switch while the button faces stay as they were.
void Popup_OfflineOptions::Highlight(const WeakRef<Text>& chosen, const WeakRef<GameButton>& chosenButton,
                                     const WeakRef<Text>& other, const WeakRef<GameButton>& otherButton) {
    if (auto* label = chosen.Get()) label->effect.color = colors;
    if (auto* label = other.Get()) label->effect.color = Color::Black();
    const auto& theme = Ui::Theme();
    auto* catalogue = AssetCatalogue::Current();
    if (!catalogue) return;
    auto setFace = [catalogue](const WeakRef<GameButton>& button, std::string_view frame) {
        auto* kit = button.Get();
        if (!kit || !kit->face) return;
        // The stored normal face changes along with the sprite on show, so the two agree.
        kit->normalFace = catalogue->LoadSprite(std::string(frame));
        kit->face->sprite = kit->normalFace;
    };
    setFace(chosenButton, theme.Frame("success"));
    setFace(otherButton, theme.Frame("secondary"));
}

void Popup_OfflineOptions::LocalPlayBtnOnClicked() { Highlight(textLocalPlay, localPlayButton, textVersus, versusButton); }

void Popup_OfflineOptions::VersusBotBtnOnClicked() { Highlight(textVersus, versusButton, textLocalPlay, localPlayButton); }

void Popup_OfflineOptions::TwoPlayerOnClicked() {
    Highlight(textTwoPlayer, twoPlayerButton, textFourPlayer, fourPlayerButton);
}

void Popup_OfflineOptions::FourPlayerOnClicked() {
    Highlight(textFourPlayer, fourPlayerButton, textTwoPlayer, twoPlayerButton);
}

Task<void> Popup_OfflineOptions::OnClickPlayBtn() {
    // One game per tap: a second tap while the screen loads starts nothing more.
    if (starting) co_return;
    starting = true;
    PlayDialogSound("BUTTON");
    // Copied before the wait, so a tap on another option while the screen loads does not alter the
    // game being started.
    const auto mode = selectModeEnum;
    const auto count = selectPlayerEnum;
    GlobalLogger::Log("Offline selected with selectModeEnum : " + std::string(GamePlatformName(mode)) +
                      ", selectPlayerEnum : " + SelectPlayerEnumName(count));
    // Nothing of the dialog is touched after a wait but through `self`.
    auto self = WeakRef(this);
    // The local pointer keeps the loader alive past the wait even if the dialog is destroyed.
    auto loader = assetLoader ? assetLoader : std::make_shared<AssetLoader>();
    auto coordinator = WeakRef(ClientCoordinator::Instance());
    if (!coordinator) co_return;
    OfflineGameScreen* screen = nullptr;
    try {
        // A thrown error leaves `screen` null and so takes the same way out as an open that
        // returns nothing.
        screen = co_await coordinator->OpenPanelAsync<OfflineGameScreen>(false);
    } catch (const std::exception& error) {
        GlobalLogger::LogError(std::string("The offline game screen did not open: ") + error.what());
    }
    if (!screen) {
        // Lets the player try again after a failed open.
        if (self) self->starting = false;
        co_return;
    }
    auto board = loader->GetPemtarPresenterConfigScriptableObject<PemtarPresenterConfigScriptableObject>(kBoardBoxes);
    if (board.asset) {
        // The enumerators' values are the player counts, so the cast yields 2 or 4.
        screen->Setup(board.asset, mode, static_cast<int>(count));
    } else {
        GlobalLogger::LogError("The board of " + std::to_string(kBoardBoxes) + " boxes a side is missing");
    }
    if (self && coordinator) coordinator->Back(self.Get());
}

void Popup_OfflineOptions::Close() {
    PlayDialogSound("BUTTON");
    Popup::Close();
}
