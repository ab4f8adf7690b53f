#include "app/QuitSignals.h"

#include <signal.h>

#include <atomic>
#include <string>

#include "engine/Console.h"

namespace {

std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");

extern "C" void OnQuitSignal(int number) { received.store(number, std::memory_order_relaxed); }

void Install(void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

}  // namespace

void QuitSignals::TakeEarly() {
    // SA_RESETHAND: the first signal is ours, a second one ends the process as usual.
    Install(&OnQuitSignal, SA_RESETHAND | SA_RESTART);
}

QuitSignals::QuitSignals(MainLoop& loop) {
    // A signal taken early stays received (its handler is spent: a second one ends the process).
    if (received.load() == 0) TakeEarly();
    hook = loop.AddHook(LoopPhase::Input, [&loop] {
        if (received.load(std::memory_order_relaxed) != 0 && !loop.QuitRequested()) {
            Console::Info(std::string("pemtar: ") + (received.load() == SIGINT ? "SIGINT" : "SIGTERM") +
                          " received; ending the game");
            loop.Quit(0);
        }
    });
}

QuitSignals::~QuitSignals() {
    hook.Reset();
    Install(SIG_DFL, 0);
}

int QuitSignals::Received() { return received.load(std::memory_order_relaxed); }
