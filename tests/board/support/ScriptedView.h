#pragma once
// A view side for the turn-loop tests: it reports every step done at once (as the offline
// screen does), writes each step it is asked for into `steps`, and leaves each wait to `onWait`.
#include <functional>
#include <string>
#include <vector>

#include "board/IPemtarGamePort.h"
#include "engine/MainLoop.h"

class ScriptedView : public IPemtarGamePort {
public:
    using WaitPolicy = std::function<void(PlayerID, PickHandler, const std::vector<LineModel>& freeLines)>;

    static std::string Seat(PlayerID seat) { return std::to_string(ToNumber(seat)); }
    static std::string Line(const LineModel& line) {
        return std::string(line.horizontal ? "H(" : "V(") + std::to_string(line.x) + "," + std::to_string(line.y) + ")";
    }

    void StartGame(std::function<void()> done) override {
        Record("start");
        Done(done);
    }
    void SelectPlayerTurn(PlayerID seat, std::function<void()> done) override {
        Record("turn " + Seat(seat));
        Done(done);
    }
    void WaitForSelect(PlayerID seat, PickHandler onPick, std::vector<LineModel> freeLines) override {
        Record("wait " + Seat(seat));
        lastFreeLines = freeLines;
        if (onWait) onWait(seat, std::move(onPick), freeLines);
    }
    void SelectLine(PlayerID seat, LineModel line, std::function<void()> done) override {
        Record("line " + Seat(seat) + " " + Line(line));
        drawn.push_back(line);
        Done(done);
    }
    void CaptureBox(PlayerID seat, std::vector<BoxPosition> boxes, std::function<void()> done) override {
        std::string text = "capture " + Seat(seat);
        for (const auto& box : boxes) text += " (" + std::to_string(box.x) + "," + std::to_string(box.y) + ")";
        Record(text);
        Done(done);
    }
    void FinishGame(PlayerID seat) override {
        Record("finish " + Seat(seat));
        finished = true;
        winner = seat;
    }
    void UpdateScores(const PlayerScores& scores) override {
        std::string text = "scores";
        for (const auto& [seat, score] : scores) text += " " + std::to_string(score);
        Record(text);
        lastScores = scores;
    }

    WaitPolicy onWait;
    int doneCalls = 1;  // how many times each done is called; the contract is once
    std::vector<std::string> steps;
    std::vector<double> times;     // game time of each step
    std::vector<uint64_t> frames;  // frame of each step
    std::vector<LineModel> drawn;
    std::vector<LineModel> lastFreeLines;
    PlayerScores lastScores;
    bool finished = false;
    PlayerID winner = PlayerID::Player_Unspecified;

private:
    void Record(std::string step) {
        steps.push_back(std::move(step));
        auto* loop = MainLoop::Current();
        times.push_back(loop ? loop->Time() : 0);
        frames.push_back(loop ? loop->FrameCount() : 0);
    }
    void Done(const std::function<void()>& done) const {
        for (int i = 0; i < doneCalls; ++i) done();
    }
};
