/*
 * Exercises the broker's events: Add appends a listener, Assign replaces all of them, Remove takes
 * one away, and Raise calls them in the order they were added. Each listener is tied to an owning
 * object, and the handlers write to one shared log, so a test compares the log with the exact
 * calls and order it expects. The central rule is that a raise works on the list as it stood when
 * it began, so changes made by a listener count from the next raise. The lifetime of the owner is
 * the exception: once it is gone its listeners are skipped, even in the middle of a raise.
 */
#include "framework/core/EventBroker.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/Wallet.h"

namespace {

using Log = std::vector<std::string>;

// A screen-like listener: a named object with a few handlers that write to a shared log.
class Probe : public WeakReferable {
public:
    // The log is held by pointer and not owned, so it must outlive the probe.
    Probe(std::string name, Log& log) : name(std::move(name)), log(&log) {}
    void OnClosed() { log->push_back(name + ".closed"); }
    void OnOther() { log->push_back(name + ".other"); }
    void OnUser(const std::string& userId) { log->push_back(name + ":" + userId); }
    // Writes the seat as a number and the flag as on or off: Player_Two with true on probe b gives
    // "b.mute2on".
    void OnMute(PlayerID seat, bool muted) {
        log->push_back(name + ".mute" + std::to_string(ToNumber(seat)) + (muted ? "on" : "off"));
    }

    std::string name;
    Log* log;
};

// Members are destroyed in reverse order, so the probes go before the log they write to and before
// the broker they are attached to.
class EventBrokerTest : public ::testing::Test {
protected:
    EventBroker broker;
    Log log;
    Probe a{"a", log}, b{"b", log};
};

// Listeners are not merged when object and method are the same, so every Add needs its own Remove.
TEST_F(EventBrokerTest, AddedTwiceIsCalledTwiceAndOneRemoveTakesOne) {
    broker.OnSocketClosed.Add(a, &Probe::OnClosed);
    broker.OnSocketClosed.Add(a, &Probe::OnClosed);
    broker.OnSocketClosed.Raise();
    EXPECT_EQ(log, (Log{"a.closed", "a.closed"}));
    log.clear();
    broker.OnSocketClosed.Remove(a, &Probe::OnClosed);
    broker.OnSocketClosed.Raise();
    EXPECT_EQ(log, (Log{"a.closed"}));
}

TEST_F(EventBrokerTest, RemoveTakesTheMostRecentOfThatObjectAndMethod) {
    broker.OnSocketClosed.Add(a, &Probe::OnClosed);
    broker.OnSocketClosed.Add(b, &Probe::OnClosed);
    broker.OnSocketClosed.Add(a, &Probe::OnOther);
    broker.OnSocketClosed.Add(a, &Probe::OnClosed);
    // Object and method must both match. The search runs from the end: the fourth entry goes and
    // the first stays. Had the first gone, the log would read b.closed, a.other, a.closed.
    broker.OnSocketClosed.Remove(a, &Probe::OnClosed);
    broker.OnSocketClosed.Remove(b, &Probe::OnOther);  // not there: nothing changes
    broker.OnSocketClosed.Raise();
    EXPECT_EQ(log, (Log{"a.closed", "b.closed", "a.other"}));
}

TEST_F(EventBrokerTest, AssigningReplacesEveryEarlierListener) {
    broker.DeleteDirectChat.Add(a, &Probe::OnUser);
    broker.DeleteDirectChat.Add(b, &Probe::OnUser);
    // b was already attached through Add, yet it appears once in the log: Assign clears the list
    // before putting in its own listener, including earlier ones of the same object.
    broker.DeleteDirectChat.Assign(b, &Probe::OnUser);
    broker.DeleteDirectChat.Raise("u1");
    EXPECT_EQ(log, (Log{"b:u1"}));

    broker.SetMuteOtherByPlayerID.Assign(a, &Probe::OnMute);
    broker.SetMuteOtherByPlayerID.Assign(b, &Probe::OnMute);
    broker.SetMuteOtherByPlayerID.Raise(PlayerID::Player_Two, true);
    EXPECT_EQ(log, (Log{"b:u1", "b.mute2on"}));
}

TEST_F(EventBrokerTest, ChangesDuringARaiseCountFromTheNextRaise) {
    // a removes itself, b adds a.other and removes c, which comes later in this raise: this
    // raise still calls c, and a.other waits for the next one.
    Probe c{"c", log};
    broker.OnSocketClosed.Add(a, &Probe::OnClosed);
    // A lambda is attached under an owner just like a method, and that owner decides how long it
    // may be called. This one runs after a.OnClosed, so a.closed is already in the log when the
    // removal happens.
    broker.OnSocketClosed.Add(a, [&] { broker.OnSocketClosed.Remove(a, &Probe::OnClosed); });
    broker.OnSocketClosed.Add(b, [&] {
        broker.OnSocketClosed.Add(a, &Probe::OnOther);
        broker.OnSocketClosed.Remove(c, &Probe::OnClosed);
    });
    broker.OnSocketClosed.Add(c, &Probe::OnClosed);
    broker.OnSocketClosed.Raise();
    EXPECT_EQ(log, (Log{"a.closed", "c.closed"})) << "c was removed by b, but is part of this raise";
    log.clear();
    // The list is now the two lambdas and a.OnOther. The lambdas run again: b's adds a second
    // a.OnOther, which again has to wait, so a.other is logged once.
    broker.OnSocketClosed.Raise();
    EXPECT_EQ(log, (Log{"a.other"})) << "the a.other added in this raise waits for the next";

    // Assigning away during a raise also counts from the next one.
    log.clear();
    // The listener empties the very event that is calling it, which must not disturb the call in
    // progress.
    broker.SetMuteOtherByPlayerID.Assign(a, [&](PlayerID, bool) { broker.SetMuteOtherByPlayerID.AssignNone(); });
    broker.SetMuteOtherByPlayerID.Raise(PlayerID::Player_One, true);
    EXPECT_FALSE(broker.SetMuteOtherByPlayerID.HasListeners());
}

// Contrast this with Remove: a removed listener is still called in the running raise, but one
// whose owner has been destroyed is not, because its method would run on an object that no longer
// exists.
TEST_F(EventBrokerTest, AListenerWhoseObjectGoesDuringARaiseIsNotCalled) {
    auto doomed = std::make_unique<Probe>("doomed", log);
    // This runs before the doomed probe's turn, so the owner disappears between the start of the
    // raise and its own call.
    broker.OnSocketClosed.Add(a, [&] { doomed.reset(); });
    broker.OnSocketClosed.Add(*doomed, &Probe::OnClosed);
    broker.OnSocketClosed.Add(b, &Probe::OnClosed);
    broker.OnSocketClosed.Raise();
    EXPECT_EQ(log, (Log{"b.closed"}));
}

// AssignNone drops listeners whoever attached them, and calling it on an event that has none is
// allowed, as for the party data here.
TEST_F(EventBrokerTest, PartyLobbyTearDownEmptiesItsFourEvents) {
    // Another object had attached to one of them; clearing by the lobby drops it too.
    Probe other{"other", log};
    broker.SocketOnReceivedPartyPresenceJoined.Assign(other, [](const std::vector<PartyPlayer>&) {});
    broker.SocketOnReceivedMatchmakerMatched.Assign(b, [](const MatchmakerMatched&) {});
    broker.SocketOnReceivedMatchmakerMatched.AssignNone();
    broker.SocketOnReceivedPartyData.AssignNone();
    broker.SocketOnReceivedPartyPresenceJoined.AssignNone();
    broker.SocketOnReceivedPartyPresenceLeaved.AssignNone();
    EXPECT_FALSE(broker.SocketOnReceivedMatchmakerMatched.HasListeners());
    EXPECT_FALSE(broker.SocketOnReceivedPartyPresenceJoined.HasListeners());
}

// Listeners belong to one broker instance. Replacing the broker means attaching again, while the
// old one goes on reaching its own listeners for as long as someone holds it.
TEST_F(EventBrokerTest, ANewBrokerReachesNoneOfTheOldListeners) {
    auto old = std::make_shared<EventBroker>();
    old->FriendRemoval.Add(a, &Probe::OnUser);
    auto fresh = std::make_shared<EventBroker>();
    EXPECT_FALSE(fresh->FriendRemoval.HasListeners());
    fresh->FriendRemoval.Raise("x");  // raising into an empty slot does nothing
    EXPECT_TRUE(log.empty());
    old->FriendRemoval.Raise("y");
    EXPECT_EQ(log, (Log{"a:y"}));
}

TEST_F(EventBrokerTest, AListenerWhoseObjectIsGoneIsNeverCalled) {
    {
        Probe shortLived{"gone", log};
        broker.SelfNakamaUserDataUpdated.Add(shortLived, &Probe::OnClosed);
        broker.SelfNakamaUserDataUpdated.Add(a, &Probe::OnClosed);
    }
    // The count leaves out listeners whose owner is gone, even though nobody removed them and no
    // raise has happened since.
    EXPECT_EQ(broker.SelfNakamaUserDataUpdated.ListenerCount(), 1u);
    broker.SelfNakamaUserDataUpdated.Raise();
    EXPECT_EQ(log, (Log{"a.closed"}));
}

// Raise does not catch anything: the exception leaves through the caller and the remaining
// listeners are skipped. That is why b, added second, leaves the log empty.
TEST_F(EventBrokerTest, AnErrorStopsLaterListenersAndReachesTheRaiser) {
    broker.AppGainedFocus.Assign(a, [] { throw std::runtime_error("boom"); });
    EXPECT_THROW(broker.AppGainedFocus.Raise(), std::runtime_error);
    broker.ReceivedFriendRequestAcceptedNotification.Add(a, [] { throw std::runtime_error("boom"); });
    broker.ReceivedFriendRequestAcceptedNotification.Add(b, &Probe::OnClosed);
    EXPECT_THROW(broker.ReceivedFriendRequestAcceptedNotification.Raise(), std::runtime_error);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventBrokerTest, LivePayloadsAreShared) {
    auto wallet = std::make_shared<Wallet>();
    std::shared_ptr<Wallet> kept;
    broker.WalletUpdated.Add(a, [&](const std::shared_ptr<Wallet>& w) { kept = w; });
    broker.WalletUpdated.Raise(wallet);
    // Changed after the raise, yet visible through the kept pointer: the listener received the
    // same wallet and not a copy of it.
    wallet->Coins = 70;
    EXPECT_EQ(kept->Coins, 70);
}

}  // namespace
