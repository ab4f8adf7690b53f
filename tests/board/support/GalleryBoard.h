#pragma once
// What the board galleries share: the screen's background under the board and a game played
// by the rules up to a point, so the pictures show a board in use.
#include <cstdint>
#include <functional>

#include "board/GameController.h"
#include "board/GameCosmeticManager.h"
#include "board/PemtarPresenter.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/world/SpriteRenderer.h"

// The own seat's board skin, filling the camera's view.
inline void AddBoardBackground(Scene& scene, const PemtarPresenterConfigScriptableObject& config,
                               GameCosmeticManager& cosmetics) {
    auto& background = scene.CreateObject("Background");
    background.SetPosition({config.cameraPosition.x, config.cameraPosition.y, 0});
    auto& picture = background.AddComponent<SpriteRenderer>();
    picture.sprite = cosmetics.GetBoardCosmeticScriptableObject(PlayerID::Player_One)->GetGameBackgroundSprite();
    picture.sortingOrder = -100;
    if (picture.sprite) {
        const float scale = 2 * config.cameraSize / picture.sprite->WorldSize().y;
        background.SetLocalScale({scale, scale, 1});
    }
}

// Plays `count` lines by the rules, the seats picking as the game's bots do (the shared
// generator seeded, so the pictures stay the same), capturing as it goes; `afterLine` runs
// after each line with its number. Gives the seat to move next.
inline PlayerID PlayByTheRules(PemtarPresenter& board, GameController& rules, int count, uint64_t seed, float skill,
                               const std::function<void(int)>& afterLine = {}) {
    Random::Shared().Seed(seed);
    PlayerID seat = rules.ChangeTurn();
    for (int i = 0; i < count; ++i) {
        const LineModel line = rules.GetIntelligentLine(skill);
        if (!rules.TryAddLine(line).first) break;
        board.OnSelectLine(seat, line);
        auto [closed, boxes] = rules.CaptureBox(seat, line);
        if (closed) board.OnCaptureBoxInstantly(seat, boxes);
        else seat = rules.ChangeTurn();
        if (afterLine) afterLine(i);
    }
    return seat;
}
