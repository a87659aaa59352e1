// Static events: order, duplicates, removal of the latest subscription, raising while the
// listener list changes, and the hub's events that start with a listener.
#include "foundation/Event.h"
#include "foundation/EventManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace bv::test
{

namespace
{

// Exercises events by letting listeners write into a log or counter and comparing the result with
// the exact order expected. This struct is the listener for subscriptions made by object and
// method; several of them share one log through the pointer, so the log has to outlive them. Other
// tests subscribe lambdas and remove them through the token or scoped subscription that they get.
// Events here are local to their test, except for the static ones of EventManager.
struct Listener
{
    std::string name;
    std::vector<std::string>* log;
    void OnRaise() { log->push_back(name); }
    void OnValue(int value) { log->push_back(name + std::to_string(value)); }
};

} // namespace

TEST(Event, SafeInvokeWithoutListenersDoesNothing)
{
    Event<int> event;
    EXPECT_TRUE(event.IsEmpty());
    // Both ways to raise an event are tried, the member and the free helper, and neither may add a
    // listener or fail on an empty list.
    event.SafeInvoke(3);
    DelegateExtensions::SafeInvoke(event, 4);
    EXPECT_TRUE(event.IsEmpty());
}

TEST(Event, ListenersRunInSubscriptionOrderWithTheArguments)
{
    std::vector<std::string> log;
    Listener a{"a", &log}, b{"b", &log}, c{"c", &log};
    Event<int> event;
    event.Subscribe(&a, &Listener::OnValue);
    event.Subscribe(&b, &Listener::OnValue);
    event.Subscribe(&c, &Listener::OnValue);
    DelegateExtensions::SafeInvoke(event, 7);
    EXPECT_EQ(log, (std::vector<std::string>{"a7", "b7", "c7"}));
}

TEST(Event, DuplicatesRunTwiceAndRemovalTakesTheLatestSubscription)
{
    std::vector<std::string> log;
    Listener a{"a", &log}, b{"b", &log};
    Event<> event;
    event.Subscribe(&a, &Listener::OnRaise);
    event.Subscribe(&b, &Listener::OnRaise);
    event.Subscribe(&a, &Listener::OnRaise);
    // The list is a, b, a. Taking away the latest a leaves a, b; had the first been taken, the
    // next log would read b, a.
    event.SafeInvoke();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));

    log.clear();
    event.Unsubscribe(&a, &Listener::OnRaise);
    event.SafeInvoke();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    event.Unsubscribe(&a, &Listener::OnRaise);
    event.Unsubscribe(&a, &Listener::OnRaise); // nothing left of a: no effect
    log.clear();
    event.SafeInvoke();
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
}

TEST(Event, ListenersAreToldApartByObjectAndMethod)
{
    std::vector<std::string> log;
    Listener a{"a", &log}, b{"b", &log};
    Event<> event;
    // Both subscriptions name the same method, so the object has to decide which one is removed.
    event.Subscribe(&a, &Listener::OnRaise);
    event.Subscribe(&b, &Listener::OnRaise);
    event.Unsubscribe(&b, &Listener::OnRaise);
    event.SafeInvoke();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST(Event, TokensRemoveExactlyTheirSubscription)
{
    std::vector<int> calls;
    Event<> event;
    EventToken first = event.Subscribe([&] { calls.push_back(1); });
    EventToken second = event.Subscribe([&] { calls.push_back(2); });
    event.Unsubscribe(first);
    // Unsubscribe also clears the token passed to it, which is what makes the second call with it
    // harmless.
    EXPECT_FALSE(first.IsValid());
    event.Unsubscribe(first); // already gone: no effect
    event.SafeInvoke();
    EXPECT_EQ(calls, (std::vector<int>{2}));
    event.Unsubscribe(second);
    EXPECT_TRUE(event.IsEmpty());
}

TEST(Event, ChangesDuringARaiseApplyToLaterListenersAndRaises)
{
    std::vector<std::string> log;
    Event<> event;
    // Declared before the first listener and captured by reference, since its value is only
    // assigned after that listener has been subscribed.
    EventToken removedMeanwhile;
    event.Subscribe(
        [&]
        {
            log.push_back("first");
            event.Unsubscribe(removedMeanwhile);
            event.Subscribe([&] { log.push_back("added"); });
        });
    removedMeanwhile = event.Subscribe([&] { log.push_back("removed"); });
    event.SafeInvoke();
    // The second listener was removed before its turn and is skipped, while the one added during
    // the raise waits for the next raise. Two remain: the first and the added one.
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_EQ(event.ListenerCount(), 2);
}

TEST(Event, ListenerMayRaiseAnotherEvent)
{
    std::vector<std::string> log;
    Event<int> outer;
    Event<int> inner;
    outer.Subscribe(
        [&](int v)
        {
            log.push_back("outer" + std::to_string(v));
            // The inner raise runs to its end before the outer listener goes on, so "inner2"
            // stands between the outer's two entries.
            inner.SafeInvoke(v + 1);
            log.push_back("outer done");
        });
    inner.Subscribe([&](int v) { log.push_back("inner" + std::to_string(v)); });
    outer.SafeInvoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"outer1", "inner2", "outer done"}));
}

TEST(Event, ThrowingListenerStopsTheRaise)
{
    std::vector<int> calls;
    Event<> event;
    EventToken a = event.Subscribe([&] { calls.push_back(1); });
    EventToken b = event.Subscribe([] { throw std::runtime_error("listener failed"); });
    EventToken c = event.Subscribe([&] { calls.push_back(3); });
    // The exception leaves SafeInvoke unchanged and the third listener isn't reached. Taking the
    // subscriptions off afterwards must still work.
    EXPECT_THROW(event.SafeInvoke(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    event.Unsubscribe(a);
    event.Unsubscribe(b);
    event.Unsubscribe(c);
}

TEST(Event, ScopedSubscriptionLeavesWithItsLastOwner)
{
    Event<> event;
    int calls = 0;
    {
        ScopedSubscription outer;
        {
            ScopedSubscription inner(event, [&] { ++calls; });
            // The move hands the subscription over, so the end of inner's block must not remove
            // it. The one call counted below shows that it is still there, and it goes when outer
            // is destroyed.
            outer = std::move(inner);
        }
        event.SafeInvoke();
        EXPECT_EQ(calls, 1);
    }
    EXPECT_TRUE(event.IsEmpty());
}

TEST(EventManager, TermsEventsStartWithAListenerThatDoesNothing)
{
    // These events are static and shared by the whole process. The exact counts hold only while
    // other tests take their own listeners off again.
    EXPECT_EQ(EventManager::OpenUpdateTermsDialog.ListenerCount(), 1);
    EXPECT_EQ(EventManager::UpdateTermsDialogAcceptClicked.ListenerCount(), 1);
    EventManager::OpenUpdateTermsDialog.SafeInvoke();
    EXPECT_TRUE(EventManager::RollbackSaveFiguresEvent.IsEmpty());
}

} // namespace bv::test
