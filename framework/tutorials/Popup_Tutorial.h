#pragma once
// The one-page tutorials (voice chat, the cash reward): a title, the steps of the tutorial's data
// asset as rows and an exit line. The title and the rows fly in one after another, the title
// once more at the end, and then the exit line pulses for as long as the page is open. A tap
// anywhere closes it.
//
// Popup_TutorialHint is the same fly-in over a page of its own template (the hint's help from
// the match screen).
#include <memory>
#include <string>
#include <vector>

#include "engine/Tween.h"
#include "engine/WeakRef.h"
#include "engine/assets/AssetCatalogue.h"
#include "framework/tutorials/CascadeTutorial.h"
#include "framework/tutorials/CascadeTutorialData.h"
#include "framework/core/Popup.h"

class Button;
class RectTransform;
class Text;
class VerticalLayoutGroup;

// The fly-in both tutorial dialogs share.
class TutorialFlyIn {
public:
    static constexpr float kStartX = 2000;
    static constexpr float kRestX = 500;
    static constexpr double kMoveSeconds = 0.2;
    static constexpr double kScaleSeconds = 0.1;
    static constexpr double kPauseSeconds = 0.2;
    static constexpr float kPulseScale = 1.1f;
    static constexpr double kPulseSeconds = 1;

    // Lays the content out once and freezes it (the layout off), so the rectangles keep their
    // places while they move.
    static void FreezeLayout(VerticalLayoutGroup* layout);
    // Puts every rectangle at x 2000 and scale 0, then brings them in one after another, 0.2 s
    // apart; after the last, `exit` pulses. Owned by `owner`: it stops when the owner goes.
    static Sequence Play(const WeakReferable& owner, const std::vector<WeakRef<RectTransform>>& rects,
                         WeakRef<RectTransform> exit, Tween& pulse);
    // A tap anywhere (the dialog's screen button) closes the dialog.
    static void CloseOnTap(Button* screenButton, Popup& dialog);
    // The closing sounds, the first time only; false when the dialog is closing already.
    static bool BeginClose(Popup& dialog);
};

class Popup_Tutorial : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_Tutorial";

    // Editor-set.
    WeakRef<Button> screenButton;
    WeakRef<Text> titleTxt;
    WeakRef<RectTransform> titleTextRect;
    WeakRef<Text> exitText;
    WeakRef<RectTransform> exitTextRectTransform;
    WeakRef<GameObject> itemsContent;
    WeakRef<VerticalLayoutGroup> itemsContentLayoutGroup;
    std::string tutorialItemPrefab;  // catalogue key of the row template

    std::vector<WeakRef<RectTransform>> rectTransforms;  // the fly-in list
    AssetHandle<CascadeTutorialData> tutorialHandle;     // held from Setup until Close
    Sequence flyIn;
    Tween exitPulse;

    void Setup(CascadeTutorial tutorial);
    // Once: releases the data asset and closes.
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
};

class Popup_TutorialHint : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_TutorialHint";

    // Editor-set and read.
    WeakRef<Button> screenButton;
    WeakRef<RectTransform> titleTextRect;
    WeakRef<RectTransform> tempRectTransform;  // the page's one content block
    WeakRef<VerticalLayoutGroup> itemsContentLayoutGroup;
    WeakRef<RectTransform> exitTextRectTransform;
    // Editor-set, not read.
    WeakRef<Text> rtlTitleText;
    WeakRef<Text> exitText;

    std::vector<WeakRef<RectTransform>> rectTransforms;
    Sequence flyIn;
    Tween exitPulse;

    void Setup();
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
};
