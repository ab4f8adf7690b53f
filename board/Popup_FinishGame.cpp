/*
 * Fills the dialog that ends a game and answers its buttons. Setup keeps the OK action and writes
 * the result line; a tap on OK only runs that action, so closing is left to it.
 */
#include "board/Popup_FinishGame.h"

#include "engine/ui/Text.h"
#include "framework/audio/DialogSound.h"
#include "framework/ui/EditorFields.h"

std::string Popup_FinishGame::WinnerText(PlayerID winner) {
    switch (winner) {
        case PlayerID::Player_Unspecified: return "بازی مساوی شد!";
        case PlayerID::Player_One: return "بازیکن قرمز برنده شد!";
        case PlayerID::Player_Two: return "بازیکن آبی برنده شد!";
        case PlayerID::Player_Three: return "بازیکن سبز برنده شد!";
        case PlayerID::Player_Four: return "بازیکن زرد برنده شد!";
    }
    return {};
}

void Popup_FinishGame::Setup(PlayerID winner, GameFinishState /*outcome*/, std::function<void()> okAction) {
    onOkButton = std::move(okAction);
    PlayDialogSound("POP");
    if (auto line = WinnerText(winner); !line.empty()) {
        // Without a label the text is dropped, but the dialog still appears with its sound and
        // animation.
        if (auto* label = text.Get()) label->text = std::move(line);
    }
    PlayPopupAnimation();
}

void Popup_FinishGame::OnOkButtonClick() {
    PlayDialogSound("BUTTON");
    // The game screen's close closes every dialog, this one with them.
    if (onOkButton) {
        // Runs a copy, because the action may destroy this dialog and the member along with it.
        auto action = onOkButton;
        action();
    }
}

void Popup_FinishGame::Close() {
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}

void Popup_FinishGame::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"text", text.Get() != nullptr}});
#endif
}
