#pragma once
// The end of a game on the phone: names the winning seat by its colour, or a draw. OK runs the
// game screen's close, which closes every dialog.
#include <functional>
#include <string>

#include "board/GameFinishState.h"
#include "board/PlayerID.h"
#include "framework/core/Popup.h"

class Popup_FinishGame : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_FinishGame";

    // Editor-set.
    WeakRef<Text> text;
    std::function<void()> onOkButton;

    // The text comes from the winner alone; the outcome changes nothing. A winner outside 0 to
    // 4 keeps the label's current text.
    void Setup(PlayerID winner, GameFinishState outcome, std::function<void()> okAction);
    void OnOkButtonClick();
    void Close() override;

    // The line naming `winner`, or empty outside 0 to 4.
    [[nodiscard]] static std::string WinnerText(PlayerID winner);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
};
