/*
 * Runs two tap-to-close tutorial pages that share one entrance animation. Each Setup wires the
 * screen button, collects the rectangles to move, freezes the layout and then starts the
 * animation, in that order, because the animation keeps the heights the layout has just given. The
 * data-driven page first loads its asset and makes a row for each step; the hint page uses the
 * blocks already in its template. Both Close methods go through one guard, so a second tap during
 * closing does nothing.
 */
#include "framework/tutorials/Popup_Tutorial.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/tutorials/CascadeTutorialItem.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/EditorFields.h"

// ---- the fly-in -------------------------------------------------------------------------------

void TutorialFlyIn::FreezeLayout(VerticalLayoutGroup* layout) {
    // The layout may still be off from an earlier freeze, so it is switched on before the forced
    // pass. Left on afterwards, it could put the rectangles back in their places while the tweens
    // move them.
    if (!layout) return;
    layout->SetEnabled(true);
    Canvas::ForceUpdateCanvases();
    layout->SetEnabled(false);
}

Sequence TutorialFlyIn::Play(const WeakReferable& owner, const std::vector<WeakRef<RectTransform>>& rects,
                             WeakRef<RectTransform> exit, Tween& pulse) {
    // All rectangles are hidden before any tween starts, so a later row doesn't sit in view while
    // it waits its turn. Only x changes; y stays as laid out, which is why FreezeLayout must run
    // first.
    for (const auto& ref : rects) {
        auto* rect = ref.Get();
        if (!rect) continue;
        rect->SetAnchoredPosition({kStartX, rect->AnchoredPosition().y});
        rect->GetGameObject().SetLocalScale({0, 0, 0});
    }
    // A rectangle that is gone gets no tweens but still uses up its 0.2 s slot. With a title,
    // three rows and the title again, the starts are 0, 0.2, 0.4, 0.6 and 0.8 s, and the pulse
    // begins at 1.0 s.
    Sequence sequence = Sequence::Create(&owner);
    double at = 0;
    for (const auto& ref : rects) {
        if (auto* rect = ref.Get()) {
            sequence.Insert(at, Tween::AnchoredMoveAxis(*rect, Axis::X, kRestX, kMoveSeconds).SetEase(Ease::OutBack));
            sequence.Insert(at, Tween::Scale(rect->GetGameObject(), 1.0f, kScaleSeconds).SetEase(Ease::OutBack));
        }
        at += kPauseSeconds;
    }
    // The pulse tween is created only when the callback runs, after Play has returned, so it is
    // written through this pointer. The Tween passed in must outlive the sequence; both dialogs
    // pass their own member and are the sequence's owner too.
    Tween* keep = &pulse;
    sequence.InsertCallback(at, [exit, keep] {
        auto* rect = exit.Get();
        if (!rect) return;
        *keep = Tween::Scale(rect->GetGameObject(), kPulseScale, kPulseSeconds).SetLoops(-1, LoopType::Yoyo);
    });
    return sequence;
}

void TutorialFlyIn::CloseOnTap(Button* screenButton, Popup& dialog) {
    if (!screenButton) return;
    // Clearing first keeps a repeated Setup from stacking listeners. The weak reference turns a
    // tap that arrives after the dialog is gone into a no-op.
    screenButton->onClick.RemoveAllListeners();
    screenButton->onClick.AddListener([self = WeakRef(&dialog)] {
        if (self) self->Close();
    });
}

bool TutorialFlyIn::BeginClose(Popup& dialog) {
    // The flag is set before the sounds and the rest of the close, so a repeated call gets false
    // and its caller returns at once.
    if (dialog.IsCloseCalled) return false;
    dialog.IsCloseCalled = true;
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    return true;
}

// ---- Popup_Tutorial ---------------------------------------------------------------------------

void Popup_Tutorial::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"screenButton", screenButton.Get() != nullptr},
                                     {"titleTxt", titleTxt.Get() != nullptr},
                                     {"titleTextRect", titleTextRect.Get() != nullptr},
                                     {"exitText", exitText.Get() != nullptr},
                                     {"exitTextRectTransform", exitTextRectTransform.Get() != nullptr},
                                     {"itemsContent", itemsContent.Get() != nullptr},
                                     {"itemsContentLayoutGroup", itemsContentLayoutGroup.Get() != nullptr},
                                     {"tutorialItemPrefab", !tutorialItemPrefab.empty()}});
#endif
}

void Popup_Tutorial::Setup(CascadeTutorial tutorial) {
    PlayDialogSound("POP");
    InitCanvas("Popup");
    TutorialFlyIn::CloseOnTap(screenButton.Get(), *this);
    const std::string key(CascadeTutorialName(tutorial));
    // Without a registered loader a temporary one does the loading. The handle is kept in the
    // dialog, beyond the life of this local pointer.
    auto loader = ServiceLocator::TryFind<AssetLoader>();
    if (!loader) loader = std::make_shared<AssetLoader>();
    auto load = loader->GetCascadeTutorial<CascadeTutorialData>(key);
    tutorialHandle = load.handle;
    if (!load.asset) {
        // Both tutorials ship with the build; a missing one shows an empty page the player can
        // tap away rather than nothing at all.
        GlobalLogger::LogError("Popup_Tutorial :: the tutorial " + key + " is missing");
    }
    if (load.asset) {
        if (auto* title = titleTxt.Get()) title->text = load.asset->titleKey;
        if (auto* exit = exitText.Get()) exit->text = load.asset->exitTextKey;
    }
    // Starts afresh, so that only this call's rectangles take part. If the asset didn't load, the
    // list is just the title twice and the exit line pulses after 0.4 s.
    rectTransforms.clear();
    rectTransforms.push_back(titleTextRect);
    auto* catalogue = AssetCatalogue::Current();
    if (load.asset && catalogue && itemsContent) {
        for (const auto& step : load.asset->steps) {
            GameObject* row = catalogue->Instantiate(tutorialItemPrefab, itemsContent.Get());
            auto* item = row ? row->GetComponent<CascadeTutorialItem>() : nullptr;
            // A template without the row component costs only its own step; the remaining steps
            // are still built.
            if (!item) {
                GlobalLogger::LogError("Popup_Tutorial :: the row template " + tutorialItemPrefab + " has no row");
                continue;
            }
            item->Setup(step);
            rectTransforms.push_back(WeakRef(row->GetComponent<RectTransform>()));
        }
    }
    TutorialFlyIn::FreezeLayout(itemsContentLayoutGroup.Get());
    rectTransforms.push_back(titleTextRect);
    flyIn = TutorialFlyIn::Play(*this, rectTransforms, exitTextRectTransform, exitPulse);
}

void Popup_Tutorial::Close() {
    // The guard comes first so that the handle is released and the base close run once only.
    if (!TutorialFlyIn::BeginClose(*this)) return;
    tutorialHandle.Release();
    Popup::Close();
}

// ---- Popup_TutorialHint -----------------------------------------------------------------------

void Popup_TutorialHint::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    // The two fields that Setup doesn't read, rtlTitleText and exitText, are left out, so leaving
    // them unset logs no error.
    CheckEditorFields(kTemplateKey, {{"screenButton", screenButton.Get() != nullptr},
                                     {"titleTextRect", titleTextRect.Get() != nullptr},
                                     {"tempRectTransform", tempRectTransform.Get() != nullptr},
                                     {"itemsContentLayoutGroup", itemsContentLayoutGroup.Get() != nullptr},
                                     {"exitTextRectTransform", exitTextRectTransform.Get() != nullptr}});
#endif
}

void Popup_TutorialHint::Setup() {
    PlayDialogSound("POP");
    InitCanvas("Popup");
    TutorialFlyIn::CloseOnTap(screenButton.Get(), *this);
    // The title starts at 0 s, the content block at 0.2 s, and the exit line pulses from 0.4 s.
    rectTransforms = {titleTextRect, tempRectTransform};
    TutorialFlyIn::FreezeLayout(itemsContentLayoutGroup.Get());
    flyIn = TutorialFlyIn::Play(*this, rectTransforms, exitTextRectTransform, exitPulse);
}

void Popup_TutorialHint::Close() {
    if (!TutorialFlyIn::BeginClose(*this)) return;
    Popup::Close();
}
