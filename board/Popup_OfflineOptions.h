#pragma once
// Chooses how to play on the phone, against bots or with people sharing it, two or four
// players, and opens the offline game screen. The chosen option of each pair is highlighted.
#include <cstdint>
#include <memory>

#include "board/GamePlatform.h"
#include "engine/Color.h"
#include "engine/Task.h"
#include "framework/core/Popup.h"

class AssetLoader;
class GameButton;

class Popup_OfflineOptions : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_OfflineOptions";
    static constexpr int kBoardBoxes = 8;

    enum class SelectPlayerEnum : uint8_t { TwoPlayer = 2, FourPlayer = 4 };

    std::shared_ptr<AssetLoader> assetLoader;  // the registered loader, found when the dialog is made
    GamePlatform selectModeEnum = GamePlatform::OfflineLocal;
    SelectPlayerEnum selectPlayerEnum = SelectPlayerEnum::TwoPlayer;

    // Editor-set: the four option labels (their shadows show the choice), the highlight colour,
    // and the option buttons, whose faces show it too.
    WeakRef<Text> textLocalPlay;
    WeakRef<Text> textVersus;
    WeakRef<Text> textTwoPlayer;
    WeakRef<Text> textFourPlayer;
    Color colors = Color::White();
    WeakRef<GameButton> localPlayButton;
    WeakRef<GameButton> versusButton;
    WeakRef<GameButton> twoPlayerButton;
    WeakRef<GameButton> fourPlayerButton;

    // Resets the choices to playing together, two players, and shows them.
    void Setup();
    void OnClickSelectMode(GamePlatform mode);
    void OnClickSelectPlayer(SelectPlayerEnum count);
    void LocalPlayBtnOnClicked();
    void VersusBotBtnOnClicked();
    void TwoPlayerOnClicked();
    void FourPlayerOnClicked();
    // Opens the offline game screen in place of the current one and starts the chosen game.
    [[nodiscard]] Task<void> OnClickPlayBtn();
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    void Highlight(const WeakRef<Text>& chosen, const WeakRef<GameButton>& chosenButton, const WeakRef<Text>& other,
                   const WeakRef<GameButton>& otherButton);
    bool starting = false;
};

[[nodiscard]] const char* SelectPlayerEnumName(Popup_OfflineOptions::SelectPlayerEnum count);
