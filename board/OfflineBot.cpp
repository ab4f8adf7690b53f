#include "board/OfflineBot.h"

#include "engine/Task.h"

namespace {

// A free function taking everything by value: its frame is owned by the bot's lifetime and is
// dropped, not resumed, once the bot or the game is gone.
Task<void> PickAfterDelay(GameModel* gameModel, PlayerID seat, float strength, PickHandler onPick) {
    co_await Delay(OfflineBot::PickDelaySeconds);
    LineModel line = gameModel->Controller().GetIntelligentLine(strength);
    onPick(seat, DoneActionType::Clicked, line);
}

}  // namespace

OfflineBot::OfflineBot(GameModel& gameModel)
    : gameModel(gameModel), lifetime(CancellationSource::Linked({gameModel.Lifetime()})) {}

void OfflineBot::Play(PlayerID seat, float strength, PickHandler onPick) {
    GameModel* model = &gameModel;
    FireAndForget(StartOwned(lifetime.Token(), [&] { return PickAfterDelay(model, seat, strength, std::move(onPick)); }));
}
