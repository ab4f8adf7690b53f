#pragma once
// A whole game on the phone without a screen: the model, the pump on the main loop and a
// scripted view, declared so that the view outlives the model and the bot goes first.
#include <memory>

#include "board/CommandInvoker.h"
#include "board/GameModel.h"
#include "board/OfflineBot.h"
#include "support/ScriptedView.h"

struct HeadlessGame {
    HeadlessGame(const PemtarConfig& config, int players) : model(config, players), bot(model) {
        model.SetGamePort(view);
    }
    void Start() {
        invoker.Setup(model.Commands());
        model.CommandPort().StartGame();
    }

    ScriptedView view;
    GameModel model;
    CommandInvoker invoker;
    OfflineBot bot;
};
