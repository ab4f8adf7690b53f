#pragma once
// The base of every dialog. Dialogs sit on the coordinator's list (the last one on top); a
// dialog is drawn over the main canvas by its own canvas at sorting order = its index + 6.
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/WeakRef.h"

class Animator;
class Canvas;
class LoadingAnimation;
class Text;

class Popup : public Component {
public:
    static constexpr int SortingOrderBase = 6;

    // Editor-set: the template's builder fills them.
    WeakRef<Animator> animator;
    WeakRef<Canvas> canvas;
    WeakRef<LoadingAnimation> loadingAnimation;
    WeakRef<Text> titleText;

    bool IsCloseCalled = false;     // guard used by subclasses so that their closing runs once
    int Index = 0;                  // place on the coordinator's list, 0 at the bottom
    std::string SortingLayerName;  // the layer the dialog was last drawn on

    // Closes this dialog (ClientCoordinator::Back with it).
    virtual void Close();

    // Puts the canvas on `sortingLayerName` with order Index + 6, over its parents' sorting.
    void InitCanvas(std::string_view sortingLayerName);
    void CanvasForceUpdate();
    void PlayPopupAnimation();
    void SetTitle(std::string_view title);

    // Closes the dialog after `seconds` of game time, unless it has been released by then.
    void ScheduleClose(double seconds);

protected:
    // Debug builds check that the template set the fields above.
    void OnCreated() override;
};
