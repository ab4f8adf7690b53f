// The reward reveal: the chest as it lands, a card of every kind, and the final grid.
#include "framework/assets/AssetLoader.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/rewards/Popup_Reward.h"
#include "framework/core/ServiceLocator.h"
#include "server/NakamaManager.h"
#include "server/Panel_Authenticate.h"
#include "tests/gallery/Gallery.h"

namespace {

// The services a reveal reads: the wallet behind the balance, the pictures and the cosmetics.
Popup_Reward& OpenReveal(SceneDriver& driver, std::vector<VirtualCurrency> rewards) {
    // The reveal is timed in seconds; fewer frames draw the same pictures sooner.
    driver.Loop().SetTargetFrameRate(20);
    // Clearing first drops whatever an earlier case registered, so the reveal finds the services
    // made here.
    ServiceLocator::Clear();
    ServiceLocator::Init();
    auto nakama = std::make_shared<NakamaManager>();
    // Fixed amounts keep the balance the same from one picture to the next.
    nakama->Wallet->Coins = 12500;
    nakama->Wallet->Gems = 340;
    ServiceLocator::Register(nakama);
    auto assets = std::make_shared<AssetLoader>();
    ServiceLocator::Register(assets);
    // Blocks until the cosmetic data is loaded, because the CosmeticLoader below is constructed
    // from it and from the same AssetLoader that was just registered.
    auto data = driver.Catalogue().LoadDataAsync<CosmeticDataScriptableObject>("CosmeticDataScriptableObject").WaitForCompletion();
    ServiceLocator::Register(std::make_shared<CosmeticLoader>(assets, data));
    // The screens open only after the services are registered, and the dialog comes last so that
    // it lies over a screen.
    driver.OpenScreen<Panel_Authenticate>();
    auto& dialog = driver.OpenDialog<Popup_Reward>();
    // The rewards are moved into the dialog and must not be read here afterwards. The callback
    // does nothing, as no case needs to hear from it.
    dialog.Setup(std::move(rewards), [] {}, true);
    return dialog;
}

// A single card once it has shown everything.
void ShowCard(SceneDriver& driver, VirtualCurrency reward) {
    // The reward to be drawn goes first, with a gem and an XP reward behind it, so the reveal has
    // three to deal. No tap follows, so the picture stays on the card that the reveal shows by
    // itself.
    OpenReveal(driver, {std::move(reward), VirtualCurrency(CurrencyType::Gem, 10), VirtualCurrency(CurrencyType::XP, 50)});
    driver.Step(2 + 2.2);
}

// Coin, gem and XP carry an amount, while avatar, frame and badge carry an item name. The landing
// and the grid cases share this list.
std::vector<VirtualCurrency> SixRewards() {
    return {{CurrencyType::Coin, 1500}, {CurrencyType::Gem, 25}, {CurrencyType::XP, 120},
            {CurrencyType::Avatar, std::string("cosmetic_avatar_opponent_boy")},
            {CurrencyType::Frame, std::string("cosmetic_frame_default")},
            {CurrencyType::Badge, std::string("cosmetic_badge_default")}};
}

}  // namespace

PEMTAR_GALLERY_CASE(Popup_Reward_ChestLanding) {
    OpenReveal(driver, SixRewards());
    // Stops at 1.2, well before the 2.1 at which the six-reward case starts tapping.
    driver.Step(1.2);
}

PEMTAR_GALLERY_CASE(Popup_Reward_OneReward) {
    auto& dialog = OpenReveal(driver, {{CurrencyType::Coin, 1000}});
    // The same 4.2 as in ShowCard, so the card has shown everything before the tap moves on to the
    // grid.
    driver.Step(2 + 2.2);
    driver.Tap("Backdrop");  // the grid of one
    (void)dialog;
}

PEMTAR_GALLERY_CASE(Popup_Reward_SixRewards) {
    auto& dialog = OpenReveal(driver, SixRewards());
    driver.Step(2.1);
    // A tap may finish a running animation or deal the next card, so the number of taps is not
    // fixed and the loop reads the state instead. It has no limit of its own and relies on the
    // taps to reach FinishAnimation.
    while (dialog.CurrentState != Popup_Reward::StateChest::FinishAnimation) {
        driver.Tap("Backdrop");  // skips or deals
    }
    // Gives the grid time to appear after the last tap.
    driver.Step(1);
}

// One case for each kind of card; they differ only in the reward handed to ShowCard.
PEMTAR_GALLERY_CASE(Popup_Reward_Card_Coin) { ShowCard(driver, {CurrencyType::Coin, 1000}); }
PEMTAR_GALLERY_CASE(Popup_Reward_Card_Gem) { ShowCard(driver, {CurrencyType::Gem, 40}); }
PEMTAR_GALLERY_CASE(Popup_Reward_Card_XP) { ShowCard(driver, {CurrencyType::XP, 250}); }
PEMTAR_GALLERY_CASE(Popup_Reward_Card_Avatar) {
    ShowCard(driver, {CurrencyType::Avatar, std::string("cosmetic_avatar_opponent_boy")});
}
PEMTAR_GALLERY_CASE(Popup_Reward_Card_Frame) { ShowCard(driver, {CurrencyType::Frame, std::string("cosmetic_frame_default")}); }
PEMTAR_GALLERY_CASE(Popup_Reward_Card_Banner) { ShowCard(driver, {CurrencyType::Banner, std::string("cosmetic_banner_default")}); }
PEMTAR_GALLERY_CASE(Popup_Reward_Card_Logo) { ShowCard(driver, {CurrencyType::Logo, std::string("cosmetic_logo_default")}); }
PEMTAR_GALLERY_CASE(Popup_Reward_Card_Badge) { ShowCard(driver, {CurrencyType::Badge, std::string("cosmetic_badge_default")}); }
PEMTAR_GALLERY_CASE(Popup_Reward_Card_Line) { ShowCard(driver, {CurrencyType::Line, std::string("cosmetic_line_default")}); }
PEMTAR_GALLERY_CASE(Popup_Reward_Card_Board) { ShowCard(driver, {CurrencyType::Board, std::string("cosmetic_board_default")}); }
PEMTAR_GALLERY_CASE(Popup_Reward_Card_Sticker) { ShowCard(driver, {CurrencyType::Sticker, std::string("cosmetic_sticker_default")}); }
PEMTAR_GALLERY_CASE(Popup_Reward_Card_Chat) { ShowCard(driver, {CurrencyType::Chat, std::string("cosmetic_chat_default")}); }
