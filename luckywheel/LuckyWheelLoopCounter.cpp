/*
 * Turns each loop's end into a verdict; after Land, calls are Ignored until Reset.
 */
#include "luckywheel/LuckyWheelLoopCounter.h"

LuckyWheelLoopCounter::Verdict LuckyWheelLoopCounter::LoopFinished(bool prizeArrived) {
    if (resultRecived) return Verdict::Ignored;
    ++counter;
    if (counter < kMinimumLoops) return Verdict::Turn;
    if (prizeArrived) {
        resultRecived = true;
        return Verdict::Land;
    }
    // Tested after the prize, so one found at loop 11 still lands.
    if (counter >= kGiveUpLoop) {
        counter = 0;
        return Verdict::GiveUp;
    }
    return Verdict::Turn;
}

void LuckyWheelLoopCounter::Reset() {
    counter = 0;
    resultRecived = false;
}
