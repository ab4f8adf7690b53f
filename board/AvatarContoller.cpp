/*
 * Turns a placement of seats on screen corners into calls on the seat views. A set-up has to run
 * first: it gets a placement, stores it through MapViews, hides the unused corners and gives the
 * placed views their records. After that the event methods reach the views in two ways, by seat
 * through SeatView or over the whole table through PlacedViews. The set-ups change the shared maps
 * after their arguments are accepted, so a refused set-up leaves the earlier match in place.
 */
#include "board/AvatarContoller.h"

#include <sstream>

#include "board/AvatarPresenter.h"
#include "board/SelfNakamaUserData.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "framework/core/GlobalLogger.h"

namespace {

constexpr const char* kBadPlayerCount = "ERROR Avatar Contoller Setup playerNumber in not 2 , 4 ";
constexpr const char* kBotAvatar = "cosmetic_avatar_opponent_boy";
// SetupOffline passes this for each seat, so the default in AvatarData does not decide the hearts
// of a phone game.
constexpr int32_t kOfflineHealth = 3;

// A number as the log shows it: "15", "7.5".
std::string Seconds(float value) {
    // A stream drops trailing zeros, where std::to_string would log 15 as "15.000000".
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string SeatName(PlayerID seat) { return std::string(PlayerIDName(seat)); }

}  // namespace

AvatarPresenter* AvatarContoller::SeatView(PlayerID playerID, const char* caller) const {
    const auto it = AvatarsPresenterDictionary.find(playerID);
    // A seat that was never mapped and a view that has since been destroyed end the same way: one
    // warning, which names the calling method, and null.
    AvatarPresenter* view = it != AvatarsPresenterDictionary.end() ? it->second.Get() : nullptr;
    if (!view) GlobalLogger::LogWarning(std::string("AvatarContoller.") + caller + ": no seat " + SeatName(playerID));
    return view;
}

// Rebuilds the seat lookup from scratch, so seats of an earlier match cannot be found any more.
// The references are weak: the map does not keep a view alive.
void AvatarContoller::MapViews(const PlayerPlacement& placement) {
    MapPlayerPlaceIdPlayerID = placement;
    AvatarsPresenterDictionary.clear();
    for (const auto& [corner, seat] : placement) {
        // A corner's enum value is its index in avatarPresenterList, so the list must keep corner
        // order. A corner past the end gets no entry, and SeatView then reports its seat as
        // missing.
        const auto index = static_cast<size_t>(corner);
        if (index < avatarPresenterList.size()) AvatarsPresenterDictionary[seat] = avatarPresenterList[index];
    }
}

// Walks a map keyed by corner, which gives the corner order, and skips corners whose view is
// absent or destroyed. Callers can therefore use each pointer without a null check.
std::vector<std::pair<PlayerPlaceId, AvatarPresenter*>> AvatarContoller::PlacedViews() const {
    std::vector<std::pair<PlayerPlaceId, AvatarPresenter*>> views;
    for (const auto& [corner, seat] : MapPlayerPlaceIdPlayerID) {
        const auto index = static_cast<size_t>(corner);
        if (index >= avatarPresenterList.size()) continue;
        if (auto* view = avatarPresenterList[index].Get()) views.emplace_back(corner, view);
    }
    return views;
}

namespace {

// Hides the views of the corners a two-seat game leaves empty.
void HideEmptyCorners(const std::vector<WeakRef<AvatarPresenter>>& views, const PlayerPlacement& placement) {
    for (size_t i = 0; i < views.size(); ++i) {
        // With four views and a placement of two corners, the two indexes that are not keys of the
        // placement are hidden.
        if (placement.contains(static_cast<PlayerPlaceId>(i))) continue;
        if (auto* view = views[i].Get()) view->GetGameObject().SetActive(false);
    }
}

// Builds the profile for the seats other than seat 1. On any platform but OfflineLocal the seat
// wears kBotAvatar.
NakamaUserData PhoneSeatProfile(GamePlatform platform, int32_t playerNumber, PlayerID seat) {
    // Frame, badge, line and board stay unnamed: the cosmetics fall back to each kind's default.
    return NakamaUserData("", "", OfflineSeatName(platform, playerNumber, seat),
                          platform == GamePlatform::OfflineLocal ? "" : kBotAvatar, 0);
}

}  // namespace

void AvatarContoller::SetupOffline(GamePlatform gamePlatform, int32_t playerNumber) {
    // The placement also serves as the check of the player count: without one, nothing has been
    // changed yet.
    const auto placement = OfflinePlacement(playerNumber);
    if (!placement) {
        GlobalLogger::LogError(kBadPlayerCount);
        return;
    }
    MapViews(*placement);
    HideEmptyCorners(avatarPresenterList, *placement);
    MapPlayerIDAvatarDataDictionary.clear();
    // Seat numbers start at 1. For two players the loop makes seat 1 from the own profile and seat
    // 2 from PhoneSeatProfile, both with score 0. The records must be complete before the views
    // are set up below, because operator[] would hand a view an empty record for a missing seat.
    for (int32_t number = 1; number <= playerNumber; ++number) {
        const auto seat = static_cast<PlayerID>(number);
        NakamaUserData profile =
            seat == PlayerID::Player_One ? GetSelfNakamaUserDataOffline() : PhoneSeatProfile(gamePlatform, playerNumber, seat);
        MapPlayerIDAvatarDataDictionary[seat] = AvatarData(std::move(profile), seat, 0, kOfflineHealth);
    }
    for (auto [corner, view] : PlacedViews()) {
        view->SetupOffline(MapPlayerIDAvatarDataDictionary[MapPlayerPlaceIdPlayerID[corner]], corner);
    }
}

void AvatarContoller::SetupOnline(int32_t playerNumber, const std::map<PlayerID, AvatarData>& avatarDataDictionary,
                                  PlayerID selfPlayerID, std::function<void(bool)> inputEnableAction,
                                  const ArenaItem& arenaItem) {
    GlobalLogger::Log("SetupOnline = 1 ");
    // Checked ahead of the placement, so that a placement that fails further down can be logged as
    // a wrong selfPlayerID.
    if (playerNumber != 2 && playerNumber != 4) {
        GlobalLogger::LogError(kBadPlayerCount);
        return;
    }
    const bool twoSeats = playerNumber == 2;
    if (twoSeats) GlobalLogger::Log("SetupOnline = 2 ");
    const auto placement = OnlinePlacement(playerNumber, selfPlayerID);
    if (!placement) {
        GlobalLogger::LogError(twoSeats ? "SetupOnline 2 player number & selfPlayerID is not Player_One or Player_Two"
                                        : "SetupOnline 4 player number & selfPlayerID == Player_Unspecified or else");
        return;
    }
    if (twoSeats) {
        GlobalLogger::Log(selfPlayerID == PlayerID::Player_One ? "SetupOnline = 3 , selfPlayerID == PlayerID.Player_One"
                                                               : "SetupOnline = 4 , selfPlayerID == PlayerID.Player_Two");
        GlobalLogger::Log("SetupOnline = 5 ");
    } else {
        GlobalLogger::Log("SetupOnline 4 player number & selfPlayerID == PlayerID." + SeatName(selfPlayerID));
    }
    MapViews(*placement);
    if (twoSeats) GlobalLogger::Log("SetupOnline = 6 ");
    HideEmptyCorners(avatarPresenterList, *placement);
    const char* twoSeatTraces[] = {"SetupOnline = 7 ", "SetupOnline = 8 "};
    size_t traced = 0;
    for (auto [corner, view] : PlacedViews()) {
        // The lookup adds nothing to the map, as PlacedViews returns only corners that are its
        // keys.
        const PlayerID seat = MapPlayerPlaceIdPlayerID[corner];
        const auto record = avatarDataDictionary.find(seat);
        // One missing record costs only its own seat: the view is not set up, and the other seats
        // still are.
        if (record == avatarDataDictionary.end()) {
            GlobalLogger::LogError("AvatarContoller.SetupOnline: no record for seat " + SeatName(seat));
            continue;
        }
        // Counts seats that were really set up, so a skipped seat does not use up a trace line.
        if (twoSeats && traced < 2) GlobalLogger::Log(twoSeatTraces[traced++]);
        view->SetupOnline(record->second, corner, inputEnableAction, arenaItem);
    }
    MapPlayerIDAvatarDataDictionary.clear();
    for (const auto& [corner, seat] : MapPlayerPlaceIdPlayerID) {
        // Uses find, so a seat without a record stays out of the map instead of getting a default
        // one. Records of seats outside the placement are dropped.
        if (const auto record = avatarDataDictionary.find(seat); record != avatarDataDictionary.end()) {
            MapPlayerIDAvatarDataDictionary[seat] = record->second;
        }
    }
}

// Puts all other seats to rest first and then lights the one to move. If that seat has no view,
// the others still go to rest and their rings are empty.
void AvatarContoller::OnSelectPlayerTurn(PlayerID turnPlayerID, float time, float remainTime) {
    AvatarPresenter* turnView = nullptr;
    for (auto [corner, view] : PlacedViews()) {
        if (MapPlayerPlaceIdPlayerID[corner] == turnPlayerID) {
            turnView = view;
            continue;
        }
        view->UpdateAvatar(false);
        view->SetTimerOff();
        view->AnimatePlayerName(false);
        view->AnimateScoreText(false);
        // Scales the seat's root, while the bounce in AnimatePlayerName scales the body inside it,
        // so the two effects multiply instead of overwriting each other.
        Tween::Scale(view->GetGameObject(), changeTurnOffScale, changeTurnScaleTime);
    }
    if (turnView) {
        turnView->UpdateAvatar(true);
        turnView->AnimatePlayerName(true);
        turnView->AnimateScoreText(true);
        Tween::Scale(turnView->GetGameObject(), changeTurnOnScale, changeTurnScaleTime);
        // A remainTime of 0 means a whole turn. With time 15 and remainTime 7.5 the ring starts
        // half full and empties in 7.5.
        if (remainTime != 0) turnView->SetTimerOnByOffset(remainTime, time);
        else turnView->SetTimerOn(time);
    } else {
        GlobalLogger::LogWarning("AvatarContoller.OnSelectPlayerTurn: no seat " + SeatName(turnPlayerID));
    }
    GlobalLogger::Log("OnSelectPlayerTurn turnPlayerID " + SeatName(turnPlayerID) + ", time " + Seconds(time) + " ");
}

void AvatarContoller::OnWaitForSelect(PlayerID turnPlayerID, float time) {
    // Clears every ring before starting one, so two seats never count down together. The colours
    // and scales of the turn stay as they are.
    for (auto [corner, view] : PlacedViews()) view->SetTimerOff();
    if (auto* view = SeatView(turnPlayerID, "OnWaitForSelect")) view->SetTimerOn(time);
    GlobalLogger::Log("OnWaitForSelect turnPlayerID " + SeatName(turnPlayerID) + " ");
}

void AvatarContoller::CancelOnWaitForSelect(PlayerID turnPlayerID) {
    if (auto* view = SeatView(turnPlayerID, "CancelOnWaitForSelect")) view->SetTimerOff();
}

void AvatarContoller::OnUpdateScores(const std::map<PlayerID, int32_t>& scores) {
    // A seat without a view is logged and passed over, and the rest still update. The new score is
    // kept in the view's own record, not in MapPlayerIDAvatarDataDictionary.
    for (const auto& [seat, score] : scores) {
        if (auto* view = SeatView(seat, "OnUpdateScores")) view->UpdateScore(score);
    }
}

void AvatarContoller::OnUpdateSpecking(PlayerID playerID, bool speaking) {
    if (auto* view = SeatView(playerID, "OnUpdateSpecking")) view->UpdateSpeaking(speaking);
}

void AvatarContoller::SetGrayscaleOnLooseOrLeft(PlayerID playerID, bool grayed) {
    if (auto* view = SeatView(playerID, "SetGrayscaleOnLooseOrLeft")) view->SetGrayscaleOnLooseOrLeft(grayed);
}

void AvatarContoller::OnReceivedSticker(PlayerID playerID, const std::string& stickerName) {
    if (auto* view = SeatView(playerID, "OnReceivedSticker")) view->SetSticker(stickerName);
}

void AvatarContoller::OnReceivedChat(PlayerID playerID, const std::string& chatName) {
    if (auto* view = SeatView(playerID, "OnReceivedChat")) view->SetChat(chatName);
}

void AvatarContoller::ShowFoldAnimation(PlayerID playerID) {
    if (auto* view = SeatView(playerID, "ShowFoldAnimation")) view->ShowFoldAnimation();
}
