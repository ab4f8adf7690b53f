/*
 * Builds a headless scene holding one player bar and gives tests short ways to reach its seats.
 * The constructor registers the services first and only then instantiates the bar's template,
 * because the seats look them up on creation. A test next calls one of the bar's set-up methods,
 * or TwoSeatMatch, runs frames through the driver and reads the result through View, Corner and
 * NameOf. Console output, analytics and input switches are kept for checking afterwards.
 */
#pragma once
// The client's scene with the player bar on a stage and the services its seats find when they
// are created: cosmetics, the event broker, analytics (recorded) and a signed-in facade.
#include <memory>
#include <string>

#include "board/AvatarContoller.h"
#include "board/AvatarPresenter.h"
#include "engine/Console.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/analytics/BIManager.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/core/EventBroker.h"
#include "framework/core/ServiceLocator.h"
#include "server/NakamaManager.h"
#include "tests/framework/RecordingPlatform.h"
#include "tests/support/SceneDriver.h"

struct SeatWorld {
    SeatWorld() {
        auto data = driver.Catalogue()
                        .LoadDataAsync<CosmeticDataScriptableObject>("CosmeticDataScriptableObject")
                        .WaitForCompletion();
        ServiceLocator::Register(std::make_shared<CosmeticLoader>(std::make_shared<AssetLoader>(), data));
        ServiceLocator::Register(broker);
        ServiceLocator::Register(analytics);
        nakama = std::make_shared<NakamaManager>();
        nakama->selfNakamaUserData = std::make_shared<NakamaUserData>(Self());
        ServiceLocator::Register(nakama);
        auto* object = driver.Catalogue().Instantiate(AvatarContoller::kTemplateKey, &driver.Stage());
        bar = object->GetComponent<AvatarContoller>();
        driver.Frames(1);
    }

    // The signed-in player: level 7, voice chat on.
    static NakamaUserData Self() {
        NakamaUserData self("self-id", "self", "من", "", 7);
        self.IsVoiceChatEnabled = true;
        return self;
    }
    static AvatarData Seat(PlayerID seat, std::string userId, std::string name, bool voice) {
        NakamaUserData profile(std::move(userId), name, name, "", 3);
        profile.IsVoiceChatEnabled = voice;
        return AvatarData(profile, seat, 0, 3);
    }
    // A two-seat online match seen from seat one: the other player with voice chat as given.
    void TwoSeatMatch(bool otherVoice = true) {
        std::map<PlayerID, AvatarData> seats{{PlayerID::Player_One, Seat(PlayerID::Player_One, "self-id", "من", true)},
                                            {PlayerID::Player_Two, Seat(PlayerID::Player_Two, "other-id", "حریف", otherVoice)}};
        ArenaItem arena;
        arena.name = "2_8_0";
        // The callback holds this world's address, so the world must stay in place for as long as
        // the bar may call it.
        bar->SetupOnline(2, seats, PlayerID::Player_One, [this](bool on) { inputSwitches.push_back(on); }, arena);
        driver.Frames(2);
    }

    // Works only for seats that a set-up has placed; for others at() throws.
    AvatarPresenter& View(PlayerID seat) { return *bar->AvatarsPresenterDictionary.at(seat).Get(); }
    // Goes by the corner's number in the bar's own list, so it also reaches corners that are
    // hidden.
    AvatarPresenter& Corner(PlayerPlaceId corner) { return *bar->avatarPresenterList.at(static_cast<size_t>(corner)).Get(); }
    static std::string NameOf(const AvatarPresenter& view) { return view.playerNameText->text; }

    // Must stay ahead of the platform, whose initializer asks the driver for its data path;
    // members are built in the order they are declared.
    SceneDriver driver{SceneDriver::Options{.render = false}};
    RecordingPlatform platform{driver.DataPath()};
    ConsoleCapture console;
    std::shared_ptr<EventBroker> broker = std::make_shared<EventBroker>();
    std::shared_ptr<BIManager> analytics = std::make_shared<BIManager>(Market::Myket, false);
    // Null until the constructor body fills it, unlike the broker and the analytics above.
    std::shared_ptr<NakamaManager> nakama;
    AvatarContoller* bar = nullptr;
    std::vector<bool> inputSwitches;
};
