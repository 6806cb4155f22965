// The event hub: listener identity, remove-last-occurrence, the listener list a raise sees, and the
// default pause and resume listeners on the time scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "engine/time/Time.h"

using namespace TalvexFramework;

namespace {

// A screen-like listener that records what it was told, in order, into a shared log.
struct Recorder {
    std::string name;
    std::vector<std::string>* log;
    void OnGold(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void OnGem(int v) { log->push_back(name + ".gem:" + std::to_string(v)); }
};

class EventSlotTest : public ::testing::Test {
protected:
    std::vector<std::string> log;
    Recorder a{"a", &log}, b{"b", &log};
    EventSlot<void(int)> slot;
};

TEST_F(EventSlotTest, RaiseCallsListenersInSubscriptionOrderAndEmptySlotDoesNothing) {
    slot.Raise(1);
    EXPECT_TRUE(log.empty());
    slot.Add(&a, &Recorder::OnGold);
    slot.Add(&b, &Recorder::OnGold);
    slot.Add(&a, &Recorder::OnGem);
    slot.Raise(5);
    EXPECT_EQ(log, (std::vector<std::string>{"a:5", "b:5", "a.gem:5"}));
}

TEST_F(EventSlotTest, RemoveTakesTheLastEqualListenerOnly) {
    // a, b, a: removing a leaves a, b (the first a keeps its place before b).
    slot.Add(&a, &Recorder::OnGold);
    slot.Add(&b, &Recorder::OnGold);
    slot.Add(&a, &Recorder::OnGold);
    slot.Remove(&a, &Recorder::OnGold);
    slot.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1"}));

    // Equal means same object and same method: another method or another object is not removed.
    log.clear();
    slot.Remove(&a, &Recorder::OnGem);
    Recorder other{"a", &log};
    slot.Remove(&other, &Recorder::OnGold);
    slot.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "b:2"}));

    slot.Remove(&a, &Recorder::OnGold);
    slot.Remove(&a, &Recorder::OnGold);  // no longer there: nothing happens
    slot.Remove(&b, &Recorder::OnGold);
    EXPECT_TRUE(slot.empty());
}

TEST_F(EventSlotTest, OwnerKeyedAndPlainFunctionListeners) {
    static int plainCalls = 0;
    plainCalls = 0;
    struct Plain {
        static void Count(int) { ++plainCalls; }
    };
    int owner1 = 0, owner2 = 0;
    slot.Add(&owner1, [&](int v) { log.push_back("o1:" + std::to_string(v)); });
    slot.Add(&owner2, [&](int v) { log.push_back("o2:" + std::to_string(v)); });
    slot.Add(&Plain::Count);
    slot.Remove(&owner1);
    slot.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"o2:3"}));
    EXPECT_EQ(plainCalls, 1);
    slot.Remove(&Plain::Count);
    slot.Raise(4);
    EXPECT_EQ(plainCalls, 1);
}

TEST_F(EventSlotTest, ARaiseSeesTheListenersAsTheyWereWhenItBegan) {
    // First listener removes b and adds a new one; b is still called this time, the new one is not.
    slot.Add(&log, [&](int v) {
        log.push_back("first:" + std::to_string(v));
        slot.Remove(&b, &Recorder::OnGold);
        slot.Add(&a, &Recorder::OnGem);
    });
    slot.Add(&b, &Recorder::OnGold);
    slot.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first:1", "b:1"}));

    log.clear();
    slot.Remove(&log);  // the first listener leaves; the one it added stays
    slot.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a.gem:2"}));
}

TEST_F(EventSlotTest, AListenerRemovingItselfDuringARaiseIsSafe) {
    int calls = 0;
    slot.Add(&calls, [&](int) {
        ++calls;
        slot.Remove(&calls);  // destroys the stored callable of the live list, not of this raise
    });
    slot.Raise(1);
    slot.Raise(2);
    EXPECT_EQ(calls, 1);
}

// A pooled character subscribes when activated and unsubscribes when deactivated.
TEST(GameEvents, PooledListenerReactivatedIsCalledOnce) {
    GameEvents events;
    int endGames = 0;
    struct Character {
        GameEvents* ev;
        int* count;
        void OnEndGame(bool) { ++*count; }
        void OnEnable() { ev->onEndGame.Add(this, &Character::OnEndGame); }
        void OnDisable() { ev->onEndGame.Remove(this, &Character::OnEndGame); }
    } c{&events, &endGames};
    c.OnEnable();
    c.OnDisable();
    events.onEndGame.Raise(true);
    EXPECT_EQ(endGames, 0);
    c.OnEnable();
    events.onEndGame.Raise(false);
    EXPECT_EQ(endGames, 1);
}

TEST(GameEvents, SlotsWithoutListenersCanBeRaisedFreely) {
    GameEvents events;
    events.onGoldChange.Raise(1000);
    events.onExitGameplay.Raise();
    events.onCharacterDead.Raise(nullptr);
    events.onHealthChange.Raise(true, 0.5f);
    events.onCardChange.Raise(CharacterID::Wukong);
    EXPECT_TRUE(events.onGoldChange.empty());
    EXPECT_EQ(events.onPauseGame.size(), 1u);  // the default listener
}

class PauseResumeTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Time::SetTimeScale(1.f); }
    void TearDown() override { engine::Time::SetTimeScale(1.f); }
    GameEvents events;
};

TEST_F(PauseResumeTest, PauseStopsGameTimeAndResumeRestoresIt) {
    events.onPauseGame.Raise();
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    events.onPauseGame.Raise();
    events.onResumeGame.Raise();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);  // pausing twice, resuming once
}

TEST_F(PauseResumeTest, DefaultListenersRunBeforeLaterOnes) {
    float seenOnPause = -1.f, seenOnResume = -1.f;
    events.onPauseGame.Add(this, [&] { seenOnPause = engine::Time::timeScale(); });
    events.onResumeGame.Add(this, [&] { seenOnResume = engine::Time::timeScale(); });
    events.onPauseGame.Raise();
    events.onResumeGame.Raise();
    EXPECT_EQ(seenOnPause, 0.f);
    EXPECT_EQ(seenOnResume, 1.f);
}

}  // namespace
