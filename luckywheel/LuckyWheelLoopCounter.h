#pragma once
// Counts the loops of a spin and says what the end of each loop leads to: the wheel turns at
// least kMinimumLoops loops whenever the prize came, lands at the end of the first loop from
// then on that finds the prize, and gives up at the end of loop kGiveUpLoop without one. The
// count goes on across spins started while the wheel still turns; landing and giving up start
// the next spin from zero.
#include <cstdint>

class LuckyWheelLoopCounter {
public:
    static constexpr int32_t kMinimumLoops = 4;
    static constexpr int32_t kGiveUpLoop = 11;

    enum class Verdict {
        Ignored,  // the landing has started already
        Turn,     // keep turning
        Land,     // land on the prize
        GiveUp,   // no prize in time: the weak-connection message
    };

    // The end of one loop, with whether the prize has arrived.
    Verdict LoopFinished(bool prizeArrived);
    // After the prize was shown: the next spin counts from zero again.
    void Reset();

    [[nodiscard]] int32_t Counter() const { return counter; }
    [[nodiscard]] bool ResultReceived() const { return resultRecived; }

private:
    int32_t counter = 0;
    bool resultRecived = false;
};
