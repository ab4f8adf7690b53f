#pragma once
// One player card of the versus screen: the player's avatar in its frame, the banner behind the
// card, the logo, the level badge and number and the display name. Filling a card loads its four
// cosmetics one after another, then slides the card from where it stands onto its target.
#include <memory>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "server/NakamaUserData.h"

class CosmeticLoader;

class PlayerGetReadyItemPresenter final : public Component {
public:
    static constexpr double kMoveSeconds = 1;

    // Editor-set.
    WeakRef<Image> avatarImage, frameImage, bannerImage, logoImage, levelImage;
    WeakRef<Text> levelText, displayNameText;
    WeakRef<RectTransform> targetTransform;  // where the card slides to

    // Fills the card; a cosmetic that cannot be loaded ends the fill with its error.
    [[nodiscard]] Task<void> Setup(NakamaUserData user);
    // The slide onto the target: linear, once per frame, exactly on the target at the end.
    void MoveAnimation();
    [[nodiscard]] bool IsMoving() const { return moving; }

protected:
    void OnCreated() override;
    void OnUpdate() override;

private:
    std::shared_ptr<CosmeticLoader> cosmeticLoader;
    bool moving = false;
    double elapsed = 0;
    Vector2 moveFrom;
};
