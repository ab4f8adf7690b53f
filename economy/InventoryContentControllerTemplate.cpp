// The layout of the cosmetic preview: nine groups over one square, each filling it in its own
// way, all hidden until a cosmetic is shown.
#include "economy/InventoryContentController.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "framework/ui/Ui.h"

namespace {

// A hidden group over the whole preview.
Ui Group(Ui root, std::string name, WeakRef<GameObject>& field) {
    Ui group = root.Child(std::move(name)).Stretch();
    group.Object().SetActive(false);
    field = WeakRef(&group.Object());
    return group;
}

// The part of the group between two corners given as shares of its width and height.
Ui Cell(Ui group, std::string name, Vector2 min, Vector2 max, float inset) {
    return group.Child(std::move(name)).Anchors(min, max).Pivot(Ui::kCenter).Size(-inset, -inset).Offset(0, 0);
}

}  // namespace

void InventoryContentController::BuildTemplate(GameObject& root) {
    Ui preview = Ui(root).Stretch();
    auto& controller = preview.Add<InventoryContentController>();
    auto& c = controller;

    c.avatarImage = WeakRef(&Group(preview, "Avatar", c.avatarContent).Child("Image").Stretch({8, 8, 8, 8})
                                 .Picture("Cosmetics/Avatar_Default"));
    c.frameImage = WeakRef(&Group(preview, "Frame", c.frameContent).Child("Image").Stretch().Picture("Cosmetics/Frame_Default"));
    c.bannerImage = WeakRef(&Group(preview, "Banner", c.bannerContent).Child("Image").Stretch().Picture("Cosmetics/Banner_Default"));
    c.logoImage = WeakRef(&Group(preview, "Logo", c.logoContent).Child("Image").Stretch({12, 12, 12, 12})
                               .Picture("Cosmetics/Logo_Default"));

    // The four seats' badges two by two, and the four seats' lines side by side.
    Ui badges = Group(preview, "Badge", c.badgeContent);
    Ui lines = Group(preview, "Line", c.lineContent);
    for (int i = 0; i < 4; ++i) {
        const float column = static_cast<float>(i % 2) * 0.5f, row = i < 2 ? 0.5f : 0.0f;
        c.badgeImageList.push_back(WeakRef(&Cell(badges, "Badge" + std::to_string(i + 1), {column, row},
                                                 {column + 0.5f, row + 0.5f}, 10)
                                                .Picture("Cosmetics/Badge_Default_Red")));
        const float left = static_cast<float>(i) * 0.25f;
        c.lineImageList.push_back(WeakRef(&Cell(lines, "Line" + std::to_string(i + 1), {left, 0.1f},
                                                {left + 0.25f, 0.9f}, 16)
                                               .Picture("Cosmetics/Line_Default_Vertical_Red")));
    }

    // The game's background, the board on it and one dot on the board.
    Ui board = Group(preview, "Board", c.boardContent);
    c.gameBackgroundImage = WeakRef(&board.Child("Background").Stretch().Picture("Cosmetics/Board_Default_Background", false));
    Ui boardPicture = board.Child("Board").Stretch({18, 18, 18, 18});
    c.boardImage = WeakRef(&boardPicture.Picture("Cosmetics/Board_Default_Board"));
    c.dotImage = WeakRef(&Cell(boardPicture, "Dot", {0.4f, 0.4f}, {0.6f, 0.6f}, 0).Picture("Cosmetics/Board_Default_Dot"));

    Ui sticker = Group(preview, "Sticker", c.stickerContent);
    c.stickerImage = WeakRef(&sticker.Child("Image").Stretch().Picture("Cosmetics/Sticker_Default"));
    c.chatImage = WeakRef(&Group(preview, "Chat", c.chatContent).Child("Image").Stretch().Picture("Cosmetics/Chat_Default"));
}
