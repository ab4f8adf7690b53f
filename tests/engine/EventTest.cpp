/*
 * Checks what happens to an event's listeners when the list, a listener's owner or the event
 * itself changes, above all in the middle of a raise. Listeners write to a local log, counter or
 * string, and the test compares that record after raising. The rules pinned down are that a
 * removed listener is skipped at once, an added one waits for the next raise, and a raise already
 * under way survives the loss of its event.
 */
#include "engine/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

TEST(EventTest, ListenersChangingTheListDuringARaise) {
    Event<int> event;
    Log log;
    // Both ids are captured by reference and filled in later by Add, so they must hold their
    // values before the first raise.
    ListenerId second = 0;
    ListenerId self = 0;
    self = event.Add([&](int v) {
        log.push_back("first " + std::to_string(v));
        // The lambda goes on using its captures after this call, so a removed listener has to stay
        // alive until it returns.
        event.Remove(self);    // itself
        event.Remove(second);  // one not yet called
        event.Add([&](int w) { log.push_back("added " + std::to_string(w)); });
    });
    second = event.Add([&](int) { log.push_back("second"); });
    event.Add([&](int v) { log.push_back("third " + std::to_string(v)); });

    event.Raise(1);
    EXPECT_EQ(log, (Log{"first 1", "third 1"}));
    event.Raise(2);
    EXPECT_EQ(log, (Log{"first 1", "third 1", "third 2", "added 2"}));
    // Four listeners were added in all and two removed, leaving "third" and "added".
    EXPECT_EQ(event.ListenerCount(), 2u);
}

TEST(EventTest, SubscriptionRemovesItsListenerWhenItsOwnerGoes) {
    Event<> event;
    int calls = 0;
    struct Screen {
        EventSubscription subscription;
    };
    auto screen = std::make_unique<Screen>();
    screen->subscription = event.Subscribe([&] { ++calls; });
    event.Raise();
    screen.reset();
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(event.HasListeners());

    // A subscription may outlive its event.
    EventSubscription late;
    {
        // The event dies at the closing brace while the subscription lives on. It must then read
        // as empty, and resetting it must do nothing.
        Event<> shortLived;
        late = shortLived.Subscribe([] {});
    }
    EXPECT_FALSE(late);
    late.Reset();
}

TEST(EventTest, ListenerBoundToAnOwnerIsNeverCalledAfterTheOwnerIsGone) {
    struct Owner : WeakReferable {
        int calls = 0;
    };
    Event<> event;
    auto owner = std::make_unique<Owner>();
    Owner* raw = owner.get();
    event.Add(*owner, [raw] { ++raw->calls; });  // would write to freed memory if called late
    event.Raise();
    EXPECT_EQ(owner->calls, 1);
    owner.reset();
    // Already true before another raise, so the listener is dropped without a raise having to find
    // its owner dead.
    EXPECT_FALSE(event.HasListeners());
    event.Raise();
}

TEST(EventTest, SetReplacesEveryOtherListenerEvenDuringARaise) {
    Event<> event;
    Log log;
    event.Add([&] { log.push_back("a"); });
    event.Add([&] {
        log.push_back("b");
        // "c" has not been called yet and is skipped, while "only" waits for the second raise.
        event.Set([&] { log.push_back("only"); });
    });
    event.Add([&] { log.push_back("c"); });
    event.Raise();
    event.Raise();
    EXPECT_EQ(log, (Log{"a", "b", "only"}));
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(EventTest, ClearAndSetOutsideARaiseDropEveryListener) {
    Event<> event;
    Log log;
    for (const char* name : {"a", "b", "c"}) event.Add([&log, name] { log.push_back(name); });
    event.Clear();
    EXPECT_EQ(event.ListenerCount(), 0u);
    event.Raise();
    EXPECT_TRUE(log.empty());

    for (const char* name : {"a", "b", "c"}) event.Add([&log, name] { log.push_back(name); });
    event.Set([&] { log.push_back("only"); });
    event.Raise();
    EXPECT_EQ(log, (Log{"only"}));
}

TEST(EventTest, ListenerMayDestroyTheEventItIsCalledFrom) {
    auto event = std::make_unique<Event<std::string>>();
    std::string heard;
    event->Add([&](const std::string& s) {
        heard = s;
        // Destroys the event while its Raise is still on the stack. The second listener must still
        // be called, with the argument intact.
        event.reset();
    });
    event->Add([&](const std::string&) { heard += " and more"; });
    event->Raise("closing");
    EXPECT_EQ(event, nullptr);
    EXPECT_EQ(heard, "closing and more");
}

}  // namespace
