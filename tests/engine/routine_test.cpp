// Routines: synchronous start, the kinds of wait, and how they end.

#include "support.h"

#include "engine/loop/routine.h"
#include "engine/loop/time.h"
#include "engine/object/world.h"

using engine::GameObject;
using engine::HeadlessApp;
using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::WaitRealSeconds;
using engine::WaitSeconds;
using engine::WaitUntil;

namespace {

// A component whose routines write what they did into `log`, with the game time.
class Scripted : public engine::Component {
public:
    std::vector<std::string> log;
    bool flag = false;

    // Entries keep the order in which the routines ran, which is what the tests compare.
    void Mark(const std::string& what) { log.push_back(what); }

    Routine Seconds(float s) {
        Mark("begin");
        co_await WaitSeconds{s};
        // to_string writes six decimals, so 0.500000 is cut to "0.50".
        Mark("after " + std::to_string(engine::Time::time()).substr(0, 4));
    }
    Routine Real(float s) {
        co_await WaitRealSeconds{s};
        Mark("real");
    }
    Routine Frames() {
        Mark("frame " + std::to_string(engine::Time::frameCount()));
        co_await NextFrame{};
        Mark("frame " + std::to_string(engine::Time::frameCount()));
    }
    Routine Until() {
        // The condition reads the component's own flag, so the routine must not outlive the
        // component.
        co_await WaitUntil{[this] { return flag; }};
        Mark("flag");
    }
    Routine Forever() {
        // Has no end of its own: it stops through StopRoutine, or with its component or object.
        for (;;) {
            co_await NextFrame{};
            Mark("tick");
        }
    }
    Routine Parent() {
        // Starts the other routine without waiting for it. Both run side by side, one due after
        // 0.5 seconds and the parent after 1.
        StartRoutine(Seconds(0.5f));
        co_await WaitSeconds{1};
        Mark("parent done");
    }
    Routine DestroyMyself() {
        co_await NextFrame{};
        GameObject::Destroy(gameObject());
        // Still touches the component after Destroy, so Destroy must not free it before the
        // routine reaches its next wait.
        Mark("asked");
        co_await NextFrame{};
        Mark("never");
    }
    Routine FailFirst() {
        throw std::runtime_error("at once");
        // Never reached, but it makes the function a coroutine. Without it the exception would
        // come from calling FailFirst and not from StartRoutine.
        co_return;
    }
    Routine FailLater() {
        co_await NextFrame{};
        throw std::runtime_error("later");
    }
};

class Routines : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<HeadlessApp>(assets.Options());
        // Frame 0 is over before any routine starts, so waits are counted from time 0.
        app->Step(); // frame 0: time 0
        obj = GameObject::Create("scripted");
        s = obj->AddComponent<Scripted>();
    }
    // Declared before the app so that the files are still there while the engine shuts down.
    enginetest::TestAssets assets;
    std::unique_ptr<HeadlessApp> app;
    GameObject* obj = nullptr;
    Scripted* s = nullptr;
};

TEST_F(Routines, StartRunsToTheFirstWaitAtOnce) {
    s->StartRoutine(s->Seconds(1));
    EXPECT_EQ(s->log, (std::vector<std::string>{"begin"}));
}

TEST_F(Routines, WaitSecondsResumesOnTheFirstFrameAtOrAfterItsTime) {
    s->StartRoutine(s->Seconds(1));
    // Stops at frame 59 of 60, just short of one second. The 1e-9 keeps rounding from adding a
    // frame, so the single step that follows lands on 1.0.
    app->RunFor(1.0 - 1.0 / 60 - 1e-9);
    EXPECT_EQ(s->log.size(), 1u);
    app->Step();
    EXPECT_EQ(s->log.back(), "after 1.00");
}

TEST_F(Routines, TimeScaleZeroHoldsGameTimeWaitsButNotRealTimeWaits) {
    s->StartRoutine(s->Seconds(0.5f));
    s->StartRoutine(s->Real(0.5f));
    engine::Time::SetTimeScale(0);
    // A full second passes in real time and none in game time, so the real wait of 0.5 ends and
    // the other has not begun to count down.
    app->RunFor(1.0);
    EXPECT_EQ(s->log, (std::vector<std::string>{"begin", "real"}));
    engine::Time::SetTimeScale(1);
    app->RunFor(0.51);
    EXPECT_EQ(s->log.back(), "after 0.50");
}

TEST_F(Routines, NextFrameAndWaitUntil) {
    s->StartRoutine(s->Frames());
    s->StartRoutine(s->Until());
    app->Step(3);
    // Frames started after frame 0 and resumed in the next one. Until was waiting through all
    // three steps and wrote nothing, because the flag was down.
    EXPECT_EQ(s->log, (std::vector<std::string>{"frame 0", "frame 1"}));
    s->flag = true;
    app->Step();
    EXPECT_EQ(s->log.back(), "flag");
}

TEST_F(Routines, EndWhenTheComponentIsDestroyedOrTheObjectDeactivated) {
    const RoutineHandle h = s->StartRoutine(s->Forever());
    app->Step(2);
    EXPECT_EQ(s->log.size(), 2u);
    obj->SetActive(false);
    // Checked without a step in between: deactivating ends the routine at once.
    EXPECT_FALSE(h.IsRunning());
    obj->SetActive(true); // coming back does not restart it
    app->Step(2);
    EXPECT_EQ(s->log.size(), 2u);

    const RoutineHandle again = s->StartRoutine(s->Forever());
    GameObject::Destroy(obj);
    // Destroy, unlike deactivating, is given a frame before the handle is checked.
    app->Step();
    EXPECT_FALSE(again.IsRunning());
}

TEST_F(Routines, StopRoutineEndsOnlyThatRoutine) {
    const RoutineHandle a = s->StartRoutine(s->Forever());
    const RoutineHandle b = s->StartRoutine(s->Until());
    s->StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    app->Step(3);
    // Forever writes after its first wait, so a routine stopped before that leaves no tick.
    EXPECT_TRUE(s->log.empty());
}

TEST_F(Routines, RoutineMayStartOthersAndDestroyItsOwnObject) {
    s->StartRoutine(s->Parent());
    app->RunFor(1.05);
    EXPECT_EQ(s->log, (std::vector<std::string>{"begin", "after 0.50", "parent done"}));

    // Turns false when the object is gone, which the plain pointer `obj` could not tell.
    const engine::ObjRef handle(obj);
    s->StartRoutine(s->DestroyMyself());
    app->Step(3);
    EXPECT_FALSE(handle);
}

TEST_F(Routines, ErrorBeforeTheFirstWaitReachesTheCallerLaterOnesAreLogged) {
    // Up to its first wait a routine runs inside StartRoutine, so the caller can catch what it
    // throws. After that no caller is left on the stack, and the error goes to the log.
    EXPECT_THROW(s->StartRoutine(s->FailFirst()), std::runtime_error);
    enginetest::LogCapture log;
    const RoutineHandle h = s->StartRoutine(s->FailLater());
    app->Step(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(log.Count("later"), 1);
}

// A loop of waits keeps to its timeline: a frame's lateness is not added to the next wait.
class Metronome : public engine::Component {
public:
    std::vector<double> beats;
    Routine Tick(float every) {
        for (;;) {
            // The next wait counts from when this one was due, not from when it was seen. With
            // frames of 0.1 and waits of 0.25, the first beat comes at 0.3 but the second is due
            // at 0.5. Counted from 0.3 the beats would come at 0.3, 0.6 and 0.9, one fewer by
            // 1.05.
            co_await WaitSeconds{every};
            beats.push_back(engine::Time::timeAsDouble());
        }
    }
};

TEST(RoutineTimeline, LoopOfWaitsDoesNotDriftWithCoarseFrames) {
    enginetest::TestAssets assets;
    auto o = assets.Options();
    o.dt = 0.1;
    HeadlessApp app(o);
    app.Step();
    auto* m = GameObject::Create("metronome")->AddComponent<Metronome>();
    m->StartRoutine(m->Tick(0.25f));
    app.RunFor(1.05);
    // Due at 0.25, 0.5, 0.75, 1.0: each seen in the first frame at or after it.
    ASSERT_EQ(m->beats.size(), 4u);
    // Binary fractions do not hit these times exactly, hence the small tolerance below.
    const double expected[] = {0.3, 0.5, 0.8, 1.0};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(m->beats[i], expected[i], 1e-6) << i;
}

TEST_F(Routines, TenThousandWaitingRoutinesAllResume) {
    std::vector<Scripted*> many;
    for (int i = 0; i < 100; ++i) {
        auto* c = GameObject::Create("n")->AddComponent<Scripted>();
        // The routines of a component share one log, so it must hold the end mark 100 times.
        for (int k = 0; k < 100; ++k) c->StartRoutine(c->Seconds(0.25f));
        many.push_back(c);
    }
    app->RunFor(0.3);
    for (Scripted* c : many) EXPECT_EQ(std::count(c->log.begin(), c->log.end(), "after 0.25"), 100);
    // Finished routines must also leave the scheduler, not just stop running.
    EXPECT_EQ(app->engine().routines().count(), 0u);
}

} // namespace
