// The online match's pieces: the versus screen and the score bar of the arena for teams.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Task.h"
#include "match/OnlineGameLayout.h"
#include "match/PlayerGetReadyController.h"
#include "match/TeamScoreController.h"
#include "tests/gallery/Gallery.h"
#include "tests/match/MatchScreenServices.h"

namespace {

// The id goes in as both of the first two constructor arguments; Frame is set afterwards because
// the constructor call does not carry it.
NakamaUserData Player(const std::string& id, const std::string& name, int level, const std::string& avatar) {
    NakamaUserData user(id, id, name, avatar, level);
    user.Frame = "cosmetic_frame_default";
    return user;
}

// Registers the services before anything is built. The deferred-creation batch lives until the
// return, so it has ended by the time a case runs its first frame and calls Setup on the returned
// controller.
PlayerGetReadyController& Versus(SceneDriver& driver) {
    RegisterMatchScreenServices(driver.Catalogue());
    Ui stage(driver.Stage("Versus"));
    stage.Fill("navyDeep");
    auto batch = driver.GetScene().DeferCreation();
    return OnlineGameLayout::BuildVersus(stage);
}

}  // namespace

PEMTAR_GALLERY_CASE(Versus_TwoPlayers) {
    PlayerGetReadyController* versus = nullptr;
    {
        versus = &Versus(driver);
    }
    driver.Frames(1);
    // Opponents come first and the own player second. Without a seat map the last argument is
    // nullopt. Setup is started but not awaited, so the step below carries it on.
    FireAndForget(versus->Setup({Player("u2", "سارا", 12, "cosmetic_avatar_default")},
                                Player("u1", "آرش", 7, "cosmetic_avatar_default"), {}, std::nullopt));
    driver.Step(1.2);
}

PEMTAR_GALLERY_CASE(Versus_Teams) {
    PlayerGetReadyController* versus = nullptr;
    {
        versus = &Versus(driver);
    }
    driver.Frames(1);
    // The own player u1 sits in seat two and u3 in seat one, so the seat order differs from the
    // order of the opponents list below.
    std::map<PlayerID, std::string> seats{{PlayerID::Player_One, "u3"},
                                          {PlayerID::Player_Two, "u1"},
                                          {PlayerID::Player_Three, "u2"},
                                          {PlayerID::Player_Four, "u4"}};
    FireAndForget(versus->Setup({Player("u2", "سارا", 12, "cosmetic_avatar_default"),
                                 Player("u3", "مهدی", 31, "cosmetic_avatar_default"),
                                 Player("u4", "نگار", 4, "cosmetic_avatar_default")},
                                Player("u1", "آرش", 7, "cosmetic_avatar_default"), {}, seats));
    driver.Step(1.2);
}

PEMTAR_GALLERY_CASE(TeamScoreBar) {
    Ui stage(driver.Stage("Match"));
    stage.Picture("Cosmetics/Board_Default_Background", false);
    TeamScoreController* bar = nullptr;
    {
        // The braces end the batch before the first frame runs.
        auto batch = driver.GetScene().DeferCreation();
        bar = &OnlineGameLayout::BuildTeamScoreBar(stage);
    }
    driver.Frames(1);
    bar->Setup(PlayerID::Player_Four);
    // However the seats pair up, the two sums differ: one and three make 8, two and four make 13.
    bar->UpdateScore({{PlayerID::Player_One, 5}, {PlayerID::Player_Two, 9},
                      {PlayerID::Player_Three, 3}, {PlayerID::Player_Four, 4}});
    driver.Step(1.2);
}
