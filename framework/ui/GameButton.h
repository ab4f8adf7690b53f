#pragma once
// The kit's buttons: primary, secondary, danger and success buttons (a nine-slice face with a
// label and an optional price slot), round icon buttons, and the close and back buttons. They
// shrink a little while pressed and show the disabled face when not interactable. Taps go to
// `button->onClick`.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/world/Sprite.h"
#include "framework/ui/Ui.h"

enum class ButtonKind { Primary, Secondary, Danger, Success, Icon, Close, Back };

class GameButton : public Component {
public:
    static constexpr float kPressedScale = 0.94f;

    // Editor-set.
    WeakRef<Button> button;
    WeakRef<Image> face;
    WeakRef<Text> label;      // none on icon buttons
    WeakRef<Image> icon;      // icon buttons only
    WeakRef<GameObject> priceSlot;
    WeakRef<Image> priceIcon;
    WeakRef<Text> priceText;
    std::shared_ptr<const Sprite> normalFace;
    std::shared_ptr<const Sprite> disabledFace;
    // Close and Back buttons: the back key presses the top dialog's one as a tap would.
    bool answersBackKey = false;

    // A face button of `kind` (Primary .. Success) with a label, `size` in canvas pixels.
    static GameButton& Build(Ui parent, std::string name, ButtonKind kind, std::string text,
                             Vector2 size = {440, 150});
    // A round button with a picture; Close and Back are icon buttons with their own pictures.
    static GameButton& BuildIcon(Ui parent, std::string name, const std::string& iconKey, float side = 124);
    static GameButton& BuildClose(Ui parent, std::string name = "CloseButton");
    static GameButton& BuildBack(Ui parent, std::string name = "BackButton");

    void SetLabel(std::string text);
    // Shows the price beside the label: a currency picture ("Currency/Coin") and an amount.
    void SetPrice(const std::string& currencyKey, long long amount);
    void HidePrice();
    void SetInteractable(bool interactable);
    [[nodiscard]] bool Interactable() const;

protected:
    void OnUpdate() override;

private:
    static GameButton& Attach(Ui ui, Image& faceImage);
    bool shownDisabled = false;
};
