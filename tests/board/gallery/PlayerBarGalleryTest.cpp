// The player bar around a board in the middle of a match, as a player sees it: two and four
// seats with their names and scores, the seat to move with its ring, a seat whose player left
// and a muted one. Each case is written to the gallery folder and fails on the debug look.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "board/AvatarContoller.h"
#include "board/AvatarData.h"
#include "board/AvatarPresenter.h"
#include "board/BoardTemplates.h"
#include "board/GameController.h"
#include "board/GameCosmeticManager.h"
#include "board/PemtarPresenter.h"
#include "engine/Random.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "framework/assets/AssetLoader.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/core/EventBroker.h"
#include "framework/core/ServiceLocator.h"
#include "server/NakamaManager.h"
#include "tests/board/support/GalleryBoard.h"
#include "tests/support/DebugLook.h"
#include "tests/support/SceneDriver.h"

namespace {

// Photographs the player bar over a partly played board and fails when a sprite is missing or the
// debug look shows. The constructor registers the cosmetics, the event broker and the own player's
// profile as shared services, and the destructor clears them. A test calls Board, then Bar, then
// SetupOnline, and after that sends the bar scores, turns, stickers and chats as a match would.
// Shoot comes last and writes the picture before it searches for the debug look.
class PlayerBarGallery : public ::testing::Test {
protected:
    PlayerBarGallery() {
        ServiceLocator::Init();
        auto data = driver.Catalogue()
                        .LoadDataAsync<CosmeticDataScriptableObject>("CosmeticDataScriptableObject")
                        .WaitForCompletion();
        loader = std::make_shared<CosmeticLoader>(std::make_shared<AssetLoader>(), data);
        ServiceLocator::Register(loader);
        ServiceLocator::Register(std::make_shared<EventBroker>());
        auto nakama = std::make_shared<NakamaManager>();
        // The id is the one that the tests give to the own seat, seat one in the first and seat
        // three in the second. A changed id here has to change there too.
        nakama->selfNakamaUserData = std::make_shared<NakamaUserData>(Profile("self-id", "آرش", "cosmetic_avatar_default", true));
        ServiceLocator::Register(nakama);
    }
    // The locator is shared by the whole process, so services left in it would reach the next
    // test. This body runs before the members are destroyed, so the driver is still alive when the
    // services are let go.
    ~PlayerBarGallery() override { ServiceLocator::Clear(); }

    static NakamaUserData Profile(std::string id, std::string name, std::string avatar, bool voice) {
        // The name fills two parameters, so it is copied for both, while the id and the avatar key
        // are used once and can be moved.
        NakamaUserData profile(std::move(id), name, name, std::move(avatar), 12);
        profile.IsVoiceChatEnabled = voice;
        return profile;
    }

    // The board of a match for `players` seats, as the game screens lay it out, with `lines`
    // lines already played by the rules.
    void Board(int players, int lines, uint64_t seed) {
        config = driver.Catalogue()
                     .LoadDataAsync<PemtarPresenterConfigScriptableObject>("PemtarPresenterConfigScriptableObject_8x8")
                     .WaitForCompletion();
        // The camera as the game screens set it from the board-size asset.
        driver.Coordinator().SetCameraProperties(*config);
        std::map<PlayerID, AvatarData> seats;
        for (int p = 1; p <= players; ++p) seats[static_cast<PlayerID>(p)] = AvatarData({}, static_cast<PlayerID>(p), 0, 3);
        // Built on the loader that the constructor registered, so the board and the bar draw on
        // the same cosmetic data.
        auto cosmetics = std::make_shared<GameCosmeticManager>(loader);
        (void)cosmetics->Setup(seats, players);
        AddBoardBackground(driver.GetScene(), *config, *cosmetics);
        auto* board = driver.Catalogue().Instantiate(BoardTemplateKeys::Board)->GetComponent<PemtarPresenter>();
        board->Setup(config, players, cosmetics, PlayerID::Player_One);
        // Needed only while the lines are played. The bar's scores are set by each test and do not
        // come from this game.
        GameController rules(config->pemtarConfig, [](const PlayerScores&) {}, players);
        (void)PlayByTheRules(*board, rules, lines, seed, 60);
        driver.Step(0.1);
    }

    AvatarContoller& Bar() {
        // Each call puts another bar on the stage, so a test calls it once and keeps the
        // reference.
        auto* object = driver.Catalogue().Instantiate(AvatarContoller::kTemplateKey, &driver.Stage());
        return *object->GetComponent<AvatarContoller>();
    }

    void Shoot(const std::string& name) {
        for (size_t i = 0; i < driver.GetScene().RootCount(); ++i) {
            for (auto* renderer : driver.GetScene().GetRoot(i)->GetComponentsInChildren<SpriteRenderer>()) {
                if (!renderer->IsEnabled() || renderer->GetGameObject().IsDestroying()) continue;
                EXPECT_NE(renderer->sprite, nullptr) << renderer->GetGameObject().Name() << " shows no picture";
            }
        }
        const auto path = std::filesystem::path(PEMTAR_GALLERY_DIR) / (name + ".png");
        ASSERT_TRUE(driver.Screenshot(path)) << path;
        // Gathers the findings into one text, so a single failure names them together. The
        // screenshot is already written by then and can be looked at beside the list.
        std::string listed;
        for (const auto& finding : FindDebugLook(driver.GetScene())) listed += "\n  " + finding;
        EXPECT_TRUE(listed.empty()) << name << " shows the debug look:" << listed;
    }

    // Declared first, so it is built before the other members and destroyed after them. The
    // constructor body already needs its catalogue.
    SceneDriver driver;
    std::shared_ptr<CosmeticLoader> loader;
    std::shared_ptr<const PemtarPresenterConfigScriptableObject> config;
};

TEST_F(PlayerBarGallery, TwoSeatsTheOwnTurnAndAMutedPlayerWhoLeftWithASticker) {
    Board(2, 34, 21);
    auto& bar = Bar();
    const std::map<PlayerID, AvatarData> seats{
        {PlayerID::Player_One, AvatarData(Profile("self-id", "آرش", "cosmetic_avatar_default", true), PlayerID::Player_One, 0, 3)},
        {PlayerID::Player_Two,
         AvatarData(Profile("other-id", "نیلوفر", "cosmetic_avatar_opponent_boy", true), PlayerID::Player_Two, 0, 2)}};
    // Has to come before the calls below: it fills the presenter dictionary, and at() throws for a
    // seat that is not in it.
    bar.SetupOnline(2, seats, PlayerID::Player_One, {}, ArenaItem{});
    driver.Step(0.2);
    bar.OnUpdateScores({{PlayerID::Player_One, 5}, {PlayerID::Player_Two, 3}});
    // One click turns mute on, which the check before the picture confirms. A second click would
    // not leave the same state.
    bar.AvatarsPresenterDictionary.at(PlayerID::Player_Two)->OnMuteButtonClicked();
    bar.SetGrayscaleOnLooseOrLeft(PlayerID::Player_Two, true);
    // The turn starts fresh here. The steps of 4 s and 1 s that follow add up to 5 of its 15
    // seconds, the third mentioned below.
    bar.OnSelectPlayerTurn(PlayerID::Player_One, 15, 0);
    driver.Step(4);
    // Sent late, only one second before the picture, so that the sticker is still showing when it
    // is taken.
    bar.OnReceivedSticker(PlayerID::Player_Two, "cosmetic_sticker_default");
    driver.Step(1);  // a third of the turn gone, the sticker up
    EXPECT_TRUE(bar.AvatarsPresenterDictionary.at(PlayerID::Player_Two)->IsMuted);
    Shoot("player_bar_2p");
}

TEST_F(PlayerBarGallery, FourSeatsAroundSeatThreeWithAPhraseAndAPlayerWhoLeft) {
    Board(4, 70, 8);
    auto& bar = Bar();
    std::map<PlayerID, AvatarData> seats;
    const char* names[] = {"مهدی", "سارا", "آرش", "کیان"};
    for (int n = 1; n <= 4; ++n) {
        const auto seat = static_cast<PlayerID>(n);
        // Only seat three gets the own id. The others become player-1, player-2 and player-4.
        const std::string id = n == 3 ? "self-id" : "player-" + std::to_string(n);
        // Names count from zero and seats from one, hence n - 1. Odd seats wear the default avatar
        // and even ones the opponent's, and seat four alone has voice chat off.
        seats[seat] = AvatarData(Profile(id, names[n - 1], n % 2 ? "cosmetic_avatar_default" : "cosmetic_avatar_opponent_boy", n != 4),
                                 seat, 0, 3);
    }
    // The own seat is three, not one, so the picture shows how the bar arranges the others when
    // the own player is not the first.
    bar.SetupOnline(4, seats, PlayerID::Player_Three, {}, ArenaItem{});
    driver.Step(0.2);
    bar.OnUpdateScores({{PlayerID::Player_One, 4}, {PlayerID::Player_Two, 7}, {PlayerID::Player_Three, 6}, {PlayerID::Player_Four, 2}});
    bar.AvatarsPresenterDictionary.at(PlayerID::Player_Two)->OnMuteButtonClicked();
    bar.SetGrayscaleOnLooseOrLeft(PlayerID::Player_One, true);
    // A rejoin in the middle of seat four's turn: 10 s of 15 left.
    bar.OnSelectPlayerTurn(PlayerID::Player_Four, 15, 10);
    bar.OnUpdateSpecking(PlayerID::Player_Four, true);
    // The phrase comes from the seat muted above, so the picture shows the mute mark and the chat
    // on one player.
    bar.OnReceivedChat(PlayerID::Player_Two, "cosmetic_chat_default");
    driver.Step(1);
    Shoot("player_bar_4p");
}

}  // namespace
