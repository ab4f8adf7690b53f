/*
 * Places the players on up to four cards and moves the cards and the title through the stages of a
 * match. Setup has to run first, because it records the player count from which GameGotReady picks
 * the cards to move. Filling is a chain of awaited steps, and after each one the controller checks
 * that it still exists before touching its members. Cards are reached through a lookup that gives
 * null for a missing slot, so an incomplete layout skips steps instead of failing.
 */
#include "match/PlayerGetReadyController.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "framework/extensions/GameExtensions.h"
#include "framework/core/GlobalLogger.h"
#include "framework/ui/EditorFields.h"

void PlayerGetReadyController::OnCreated() {
#ifndef NDEBUG
    // Four presenters and four heights are expected because slots 0 to 3 are addressed by number
    // below.
    CheckEditorFields(kTemplateKey, {{"animator", animator.Get() != nullptr},
                                     {"titleGameObject", titleGameObject.Get() != nullptr},
                                     {"titleText", titleText.Get() != nullptr},
                                     {"playerGetReadyItemPresenters", playerGetReadyItemPresenters.size() == 4},
                                     {"itemTargetYList", itemTargetYList.size() == 4},
                                     {"targetTitleTransform", targetTitleTransform.Get() != nullptr},
                                     {"cancellGameObject", cancellGameObject.Get() != nullptr}});
#endif
}

PlayerGetReadyItemPresenter* PlayerGetReadyController::Slot(size_t index) const {
    return index < playerGetReadyItemPresenters.size() ? playerGetReadyItemPresenters[index].Get() : nullptr;
}

// Moves the slot's card and its target by `dy`.
void PlayerGetReadyController::Shift(size_t index, float dy) const {
    auto* card = Slot(index);
    if (!card) return;
    // The card and its target move by the same amount, so the distance between them does not
    // change. The move is relative to where they stand, not to a fixed place.
    for (auto* rect : {card->GetGameObject().GetComponent<RectTransform>(), card->targetTransform.Get()}) {
        if (rect) rect->SetAnchoredPosition(rect->AnchoredPosition() + Vector2{0, dy});
    }
}

Task<void> PlayerGetReadyController::Setup(std::vector<NakamaUserData> opponents, NakamaUserData self,
                                           std::function<void()> done,
                                           std::optional<std::map<PlayerID, std::string>> players) {
    auto me = WeakRef(this);
    // Holds the weak reference instead of `this`, and looks the card up when the step runs. A
    // missing card makes the step finish at once.
    auto fill = [me](size_t slot, NakamaUserData user) -> Task<void> {
        auto* card = me ? me->Slot(slot) : nullptr;
        if (!card) co_return;
        auto filling = card->Setup(std::move(user));
        co_await std::move(filling);
    };
    if (opponents.size() == 1) {
        playerCount = 2;
        // With two players, slot 1 moves by +100 and slot 2 by -100, which changes the distance
        // between the two cards by 200. Each is shifted before it is filled.
        Shift(1, kTwoPlayerShift);
        auto first = fill(1, opponents[0]);
        co_await std::move(first);
        if (!me) co_return;
        Shift(2, -kTwoPlayerShift);
        auto second = fill(2, self);
        co_await std::move(second);
    } else if (opponents.size() == 3) {
        playerCount = 4;
        if (!players) {
            for (size_t i = 0; i < 3; ++i) {
                auto one = fill(i, opponents[i]);
                co_await std::move(one);
                if (!me) co_return;
            }
        } else {
            // The seat map turned round: user id to seat.
            std::map<std::string, int32_t> seatOf;
            for (const auto& [seat, id] : *players) seatOf[id] = ToNumber(seat);
            // 0 stands for a player without an id or without a seat in the map. No opponent card
            // is filled then, just the player's own in slot 3.
            const int32_t own = self.UserID && seatOf.count(*self.UserID) ? seatOf[*self.UserID] : 0;
            if (own >= 1 && own <= 4) {
                // Partners sit two seats apart: seat 2 gives (2 + 1) % 4 + 1 = 4, and seat 3 gives
                // (3 + 1) % 4 + 1 = 1. The range test above keeps the result within 1 to 4.
                const int32_t mateSeat = (own + 1) % 4 + 1;  // 1 with 3, 2 with 4
                auto mateId = players->find(static_cast<PlayerID>(mateSeat));
                std::vector<NakamaUserData> others;
                std::optional<NakamaUserData> mate;
                for (const auto& opponent : opponents) {
                    // An opponent without an id never equals the teammate's id and so counts as
                    // one of the others. Once a mate is found, later matches go to the others as
                    // well.
                    if (!mate && mateId != players->end() && opponent.UserID == mateId->second) {
                        mate = opponent;
                    } else {
                        others.push_back(opponent);
                    }
                }
                if (mate) {
                    auto teammate = fill(2, *mate);
                    co_await std::move(teammate);
                    if (!me) co_return;
                }
                // The limit of two keeps the others out of slot 2, which is the teammate's, even
                // when no teammate was found and all three are in the list.
                for (size_t i = 0; i < others.size() && i < 2; ++i) {
                    auto one = fill(i, others[i]);
                    co_await std::move(one);
                    if (!me) co_return;
                }
            }
        }
        auto last = fill(3, self);
        co_await std::move(last);
    } else {
        // playerCount keeps its earlier value here, and `done` is still called below, so the
        // caller is not left waiting.
        GlobalLogger::LogError("PlayerGetReadyController opponentNakamaUserDataList count is incorrect.");
    }
    // `done` is skipped when the controller went away during the filling, just as at the early
    // returns above.
    if (me && done) done();
}

void PlayerGetReadyController::GameGotReady() {
    if (auto* title = titleGameObject.Get()) {
        if (auto* rect = title->GetComponent<RectTransform>()) {
            Tween::AnchoredMoveAxis(*rect, Axis::Y, titleTargetY, goAwayTime);
        }
    }
    // The same slots that Setup fills. The title has already started to move by now, even if the
    // count turns out to be wrong.
    std::vector<size_t> slots;
    if (playerCount == 4) {
        slots = {0, 1, 2, 3};
    } else if (playerCount == 2) {
        slots = {1, 2};
    } else {
        GlobalLogger::LogError("PlayerGetReadyController playerCount is incorrect.");
        return;
    }
    for (size_t slot : slots) {
        auto* card = Slot(slot);
        auto* rect = card ? card->GetGameObject().GetComponent<RectTransform>() : nullptr;
        // The listed heights are absolute, so cards shifted for two players still end at their
        // listed place.
        if (rect && slot < itemTargetYList.size()) Tween::AnchoredMoveAxis(*rect, Axis::Y, itemTargetYList[slot], goAwayTime);
    }
}

std::string PlayerGetReadyController::FinishTitle(GameFinishState state) {
    switch (state) {
        case GameFinishState::Looser: return "حریفت برنده شد!";
        case GameFinishState::Tie: return "بازی مساوی شد!";
        case GameFinishState::Winner: return "تبریک برنده شدی!";
    }
    // Reached by a value outside the three states; the title is then empty.
    return {};
}

void PlayerGetReadyController::SetFinishTitle(GameFinishState state) {
    if (auto* a = animator.Get()) a->Play("Close");
    if (auto* text = titleText.Get()) text->text = GameExtensions::ToFixFarsi(FinishTitle(state));
    auto* title = titleGameObject.Get();
    if (!title) return;
    title->SetActive(true);
    auto* rect = title->GetComponent<RectTransform>();
    auto* target = targetTitleTransform.Get();
    // GameGotReady sent the title to titleTargetY; this brings it from there to the finish
    // position.
    if (rect && target) Tween::AnchoredMove(*rect, target->AnchoredPosition(), goAwayTime);
}

void PlayerGetReadyController::SetMatchCancelled(std::function<void()> action) {
    if (auto* text = titleText.Get()) text->text = GameExtensions::ToFixFarsi("بازی شروع نشد!");
    auto* title = titleGameObject.Get();
    auto* mark = cancellGameObject.Get();
    if (title) title->SetActive(true);
    // The steps run one after another: 0.4 s for the title, 0.4 s for the mark, then the action
    // after 0.8 s. A missing title or mark drops its share, and with neither the action is the
    // only step.
    auto sequence = Sequence::Create(this);
    if (title) {
        sequence.Append(Tween::Scale(*title, 0.8f, 0.2));
        sequence.Append(Tween::Scale(*title, 1.0f, 0.2).SetEase(Ease::OutBack));
    }
    if (mark) {
        // Runs after the title's steps, so the mark is held weakly and tested again. Its scale is
        // zeroed before it is activated, so it grows from nothing instead of flashing at full
        // size.
        sequence.AppendCallback([mark = WeakRef(mark)] {
            if (!mark) return;
            mark->SetLocalScale(Vector3::Zero());
            mark->SetActive(true);
        });
        sequence.Append(Tween::Scale(*mark, 0.8f, 0.2));
        sequence.Append(Tween::Scale(*mark, 1.0f, 0.2).SetEase(Ease::OutBack));
    }
    sequence.AppendCallback([action = std::move(action)] {
        if (action) action();
    });
}
