// The cosmetic preview: each kind in its own group with the asset's pictures and Persian name,
// a name missing from the build shown as the kind's first, None and unknown kinds showing
// nothing, a sticker that stands still only on a grid card, and a kind whose data cannot load.
#include <gtest/gtest.h>

#include <stdexcept>

#include "economy/InventoryContentController.h"
#include "engine/Console.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/CatalogueWidget.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/core/ServiceLocator.h"
#include "tests/support/SceneDriver.h"

namespace {

using T = InventoryItemType;
using O = InventoryContentOrigin;

struct Preview : ::testing::Test {
    // The cast gives null if the template holds another class; the first test asserts on that
    // before it uses the pointer.
    Preview() {
        driver.RegisterAssetServices();
        controller = dynamic_cast<InventoryContentController*>(InstantiateWidget<CosmeticPreview>(driver.Stage()));
    }
    // Shows the item and waits for the name the preview gives back.
    std::string Show(T type, const std::string& name, O origin = O::Popup_ShopInventoryItem) {
        auto item = std::make_shared<InventoryItem>();
        item->ItemType = type;
        item->ItemName = name;
        auto task = controller->SetupUi(item, origin);
        // The load may need some frames, so the scene is driven until the task ends, at most 20
        // frames. A task already complete costs none.
        for (int i = 0; i < 20 && !task.IsCompleted(); ++i) driver.Frames(1);
        return task.GetResult();
    }
    // The groups that are shown, by name.
    std::vector<std::string> Shown() const {
        // Each content group has to be in the list below. One left out could stay visible beside
        // the right group without a test noticing.
        std::vector<std::string> names;
        auto& c = *controller;
        for (const auto* group : {&c.avatarContent, &c.frameContent, &c.bannerContent, &c.logoContent, &c.badgeContent,
                                  &c.lineContent, &c.boardContent, &c.stickerContent, &c.chatContent}) {
            // Reads the group's own flag, the one the preview switches, so the answer does not
            // depend on whether its parents are active.
            if ((*group)->ActiveSelf()) names.push_back((*group)->Name());
        }
        return names;
    }
    // The comparisons are between shared pointers, so they test for the same sprite object. They
    // hold because the catalogue gives the same object again for a key.
    std::shared_ptr<const Sprite> Picture(const char* key) { return driver.Catalogue().LoadSprite(key); }

    // Declared before the driver, so it is built first and destroyed last and takes in output from
    // the scene's whole life.
    ConsoleCapture console;
    SceneDriver driver{SceneDriver::Options{.render = false}};
    InventoryContentController* controller = nullptr;
};

// All rows use one controller. Each row therefore also proves that the group of the row before was
// hidden again.
TEST_F(Preview, EachKindShowsItsOwnGroupWithTheAssetsPicturesAndName) {
    ASSERT_NE(controller, nullptr);
    struct Case {
        const char* name;
        T type;
        std::string item;
        std::string fullName;
        std::string group;
        // A function and not a stored sprite, because the images must be read after Show has
        // filled them.
        std::function<bool(InventoryContentController&)> pictures;
    };
    const std::vector<Case> cases{
        {"avatar", T::Avatar, "cosmetic_avatar_opponent_boy", "آواتار پسر حریف", "Avatar",
         [&](auto& c) { return c.avatarImage->sprite == Picture("Cosmetics/Avatar_OpponentBoy"); }},
        {"frame", T::Frame, "cosmetic_frame_default", "قاب پیش‌فرض", "Frame",
         [&](auto& c) { return c.frameImage->sprite == Picture("Cosmetics/Frame_Default"); }},
        {"banner", T::Banner, "cosmetic_banner_default", "بنر پیش‌فرض", "Banner",
         [&](auto& c) { return c.bannerImage->sprite == Picture("Cosmetics/Banner_Default"); }},
        {"logo", T::Logo, "cosmetic_logo_default", "لوگوی پیش‌فرض", "Logo",
         [&](auto& c) { return c.logoImage->sprite == Picture("Cosmetics/Logo_Default"); }},
        {"badge: one picture a seat", T::Badge, "cosmetic_badge_default", "نشان پیش‌فرض", "Badge",
         [&](auto& c) {
             // Two different seats are compared, which rules out one picture repeated over the
             // whole list.
             return c.badgeImageList[0]->sprite == Picture("Cosmetics/Badge_Default_Red") &&
                    c.badgeImageList[3]->sprite == Picture("Cosmetics/Badge_Default_Yellow");
         }},
        {"line: the vertical pictures", T::Line, "cosmetic_line_default", "خط پیش‌فرض", "Line",
         [&](auto& c) {
             // The middle entries this time, and the key must contain "Vertical".
             return c.lineImageList[1]->sprite == Picture("Cosmetics/Line_Default_Vertical_Blue") &&
                    c.lineImageList[2]->sprite == Picture("Cosmetics/Line_Default_Vertical_Green");
         }},
        {"board: three layers", T::Board, "cosmetic_board_default", "بورد پیش‌فرض", "Board",
         [&](auto& c) {
             return c.gameBackgroundImage->sprite == Picture("Cosmetics/Board_Default_Background") &&
                    c.boardImage->sprite == Picture("Cosmetics/Board_Default_Board") &&
                    c.dotImage->sprite == Picture("Cosmetics/Board_Default_Dot");
         }},
        {"chat", T::Chat, "cosmetic_chat_heart", "دوستت دارم", "Chat",
         [&](auto& c) { return c.chatImage->sprite == Picture("Cosmetics/Chat_Heart"); }},
        {"a name the build lacks: the kind's first", T::Avatar, "cosmetic_avatar_next_season", "آواتار پیش‌فرض",
         "Avatar", [&](auto& c) { return c.avatarImage->sprite == Picture("Cosmetics/Avatar_Default"); }},
    };
    // The last row asks for a name the build lacks and expects the default avatar's name and
    // picture, so the returned name belongs to what is shown, not to what was asked for.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show(c.type, c.item), c.fullName);
        EXPECT_EQ(Shown(), std::vector<std::string>{c.group});
        EXPECT_TRUE(c.pictures(*controller));
    }
    // The last row left the Avatar group visible, so the empty list below proves that None hides
    // it. The name given is valid, so only the kind can be the cause.
    EXPECT_EQ(Show(T::None, "cosmetic_avatar_default"), "None");
    EXPECT_TRUE(Shown().empty());
    // An unknown kind also shows nothing but returns an empty string instead of "None", and it
    // does not throw, unlike the card plan.
    EXPECT_EQ(Show(static_cast<T>(42), "cosmetic_avatar_default"), "");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(Preview, AStickerMovesExceptOnAGridCardAndOneCallShowsOneSticker) {
    // The pack's sticker with an animation of its own.
    driver.Catalogue().RegisterTemplate("Sticker_Love", [](GameObject& root) {
        // The Animator added below gives each copy something to switch on or off. Without one the
        // non-empty check further down would fail before the enabled state was looked at.
        root.AddComponent<RectTransform>();
        root.CreateChild("Picture").AddComponent<Image>();
        root.AddComponent<Animator>();
    });
    struct Case {
        const char* name;
        O origin;
        bool animated;
    };
    // The grid card comes first, so the later rows also show that an animator held still once does
    // not stay off for the next call.
    for (const Case& c : std::vector<Case>{{"grid card", O::CosmeticItemPresenter, false},
                                           {"match reward", O::MatchResultRewardItem, true},
                                           {"buy dialog", O::Popup_ShopInventoryItem, true}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show(T::Sticker, "cosmetic_sticker_love", c.origin), "عاشق");
        // One more frame before counting, so that removal of the previous copy can take effect.
        driver.Frames(1);
        EXPECT_EQ(Shown(), std::vector<std::string>{"Sticker"});
        // The animated copy takes the place of the still picture, which stays in the group but
        // hidden.
        EXPECT_FALSE(controller->stickerImage->GetGameObject().ActiveSelf());
        // The still picture and the one copy of the last call.
        ASSERT_EQ(controller->stickerContent->ChildCount(), 2u);
        auto animators = controller->stickerContent->GetComponentsInChildren<Animator>(true);
        ASSERT_FALSE(animators.empty());
        for (auto* animator : animators) EXPECT_EQ(animator->IsEnabled(), c.animated);
    }
}

TEST_F(Preview, AKindWhoseDataCannotLoadEndsTheCallWithAnError) {
    ServiceLocator::UnRegister<CosmeticLoader>();
    // The controller keeps its own reference to the loader, so removing the registration alone
    // would leave it able to load.
    controller->cosmeticLoader.reset();
    EXPECT_THROW(Show(T::Frame, "cosmetic_frame_default"), std::runtime_error);
    // The failure must not leave an empty group on screen.
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
