// Platform messages: posted from any thread, delivered on the main thread once a frame before
// routines resume, in arrival order, to the named object; held for an object that comes later,
// bounded, and never delivered inside the call that caused them.

#include "support.h"

#include "engine/loop/routine.h"
#include "engine/loop/time.h"
#include "engine/object/world.h"
#include "engine/platform/platform_messages.h"

#include <thread>

using engine::GameObject;
using engine::HeadlessApp;
using engine::PlatformMessages;

namespace {

// Takes the messages named "Take*"; records each with the frame and thread it arrived on.
class Receiver : public engine::Component {
public:
    // An entry reads like "Take(0)@1": method, argument, then the frame of arrival.
    std::vector<std::string> got;
    std::vector<std::thread::id> threads;
    std::function<void(const std::string& method)> onMessage;

    bool OnPlatformMessage(const std::string& method, const std::string& argument) override {
        // rfind with position 0 can match at the very start alone, so this is a prefix test.
        // Returning false means this component does not take the message.
        if (method.rfind("Take", 0) != 0) return false;
        got.push_back(method + "(" + argument + ")@" + std::to_string(engine::Time::frameCount()));
        threads.push_back(std::this_thread::get_id());
        // Runs after the message is recorded, so an entry stays in `got` even when the hook
        // throws.
        if (onMessage) onMessage(method);
        return true;
    }
};

class PlatformMessagesTest : public ::testing::Test {
protected:
    // Post is static and needs no app object, so messages left over from one test could reach the
    // next. The queue is emptied on both sides of a test.
    void SetUp() override { PlatformMessages::Clear(); }
    void TearDown() override { PlatformMessages::Clear(); }

    enginetest::TestAssets assets;
    // Built from the options of `assets`, which must therefore be declared first.
    HeadlessApp app{assets.Options()};

    Receiver* Make(const std::string& name) { return GameObject::Create(name)->AddComponent<Receiver>(); }
};

TEST_F(PlatformMessagesTest, MessagesFromOtherThreadsArriveOnTheMainThreadInArrivalOrder) {
    Receiver* r = Make("sdkBridge");
    app.Step();
    std::thread java([] {
        for (int i = 0; i < 5; ++i) PlatformMessages::Post("sdkBridge", "Take", std::to_string(i));
    });
    // Joining before the step makes sure that all five posts are queued, so the result does not
    // depend on thread timing.
    java.join();
    EXPECT_TRUE(r->got.empty()) << "nothing is delivered outside the frame";
    app.Step();
    // After Step returns, app.frame() still gives the number of the frame just run, the same one
    // the receiver wrote down.
    const std::string f = "@" + std::to_string(app.frame());
    EXPECT_EQ(r->got, (std::vector<std::string>{"Take(0)" + f, "Take(1)" + f, "Take(2)" + f, "Take(3)" + f,
                                                "Take(4)" + f}));
    // The test's own thread calls Step, so it is the main thread here.
    for (std::thread::id id : r->threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(PlatformMessagesTest, AMessageIsDeliveredBeforeRoutinesResumeInItsFrame) {
    Receiver* r = Make("sdkBridge");
    std::vector<std::string> seen;
    struct Waiter : engine::Component {
        // The pointers are parameters because a coroutine copies its parameters into its own
        // frame, where they stay usable after the wait.
        engine::Routine Watch(Receiver* r, std::vector<std::string>* seen) {
            co_await engine::NextFrame{};
            seen->push_back(std::to_string(r->got.size()));
        }
    };
    app.Step();
    PlatformMessages::Post("sdkBridge", "Take", "x");
    auto* w = r->gameObject()->AddComponent<Waiter>();
    // The routine runs up to its wait at once, when nothing has been delivered yet. It reads the
    // size on the next frame: "1" means delivery came first, "0" would mean the routine did.
    w->StartRoutine(w->Watch(r, &seen));
    app.Step();
    EXPECT_EQ(seen, std::vector<std::string>{"1"});
}

TEST_F(PlatformMessagesTest, AMessageWaitsForItsObjectAndKeepsItsPlaceBeforeLaterOnes) {
    PlatformMessages::Post("sdkBridge", "TakeFirst", "");
    app.Step();
    app.RunFor(2.0);
    // Posted before the object exists as well, so both messages are waiting when it appears and
    // the older one must go first.
    PlatformMessages::Post("sdkBridge", "TakeSecond", "");
    Receiver* r = Make("sdkBridge");
    app.Step();
    ASSERT_EQ(r->got.size(), 2u);
    // The first 11 characters are exactly "TakeFirst()", which leaves out the frame number after
    // the @.
    EXPECT_EQ(r->got[0].substr(0, 11), "TakeFirst()");
    EXPECT_EQ(r->got[1].substr(0, 12), "TakeSecond()");
    EXPECT_EQ(app.engine().platformMessages().waiting(), 0u);
}

TEST_F(PlatformMessagesTest, AMessageForAnObjectThatNeverComesIsDroppedAfterTenSecondsWithALogLine) {
    enginetest::LogCapture log;
    PlatformMessages::Post("sdkBridge", "TakeLost", "");
    // The limit is ten seconds. This stops at 9.9 and the next run reaches 10.1, so the message
    // must be held at the first check and gone at the second.
    app.RunFor(9.9);
    EXPECT_EQ(app.engine().platformMessages().waiting(), 1u);
    EXPECT_EQ(log.Count("dropped"), 0);
    app.RunFor(0.2);
    EXPECT_EQ(app.engine().platformMessages().waiting(), 0u);
    EXPECT_EQ(log.Count("sdkBridge.TakeLost dropped"), 1);
    // An object that comes after the drop gets nothing, even under the right name.
    Receiver* r = Make("sdkBridge");
    app.Step();
    EXPECT_TRUE(r->got.empty());
}

TEST_F(PlatformMessagesTest, TheWaitIsRealTimeAndGoesOnWhileTheGameIsPaused) {
    // With the scale at 0 game time stands still, so a wait counted in game time would keep the
    // message for good.
    app.engine().clock().SetTimeScale(0);
    PlatformMessages::Post("sdkBridge", "TakeLost", "");
    app.RunFor(10.1);
    EXPECT_EQ(app.engine().platformMessages().waiting(), 0u);
}

TEST_F(PlatformMessagesTest, AnInactiveObjectIsNotThereYet) {
    Receiver* r = Make("sdkBridge");
    r->gameObject()->SetActive(false);
    PlatformMessages::Post("sdkBridge", "Take", "a");
    app.Step();
    // The message is held, not lost: it arrives once the object is active again.
    EXPECT_TRUE(r->got.empty());
    r->gameObject()->SetActive(true);
    app.Step();
    EXPECT_EQ(r->got.size(), 1u);
}

TEST_F(PlatformMessagesTest, AMessagePostedWhileMessagesAreDeliveredArrivesInTheNextFrame) {
    Receiver* r = Make("sdkBridge");
    // Answers "TakeAsk" alone, so the answer does not trigger another post.
    r->onMessage = [](const std::string& method) {
        if (method == "TakeAsk") PlatformMessages::Post("sdkBridge", "TakeAnswer", "");
    };
    app.Step();
    PlatformMessages::Post("sdkBridge", "TakeAsk", "");
    app.Step();
    // The answer is still queued after this step. If it were delivered in the same pass, a handler
    // that always replies could keep one frame from ending.
    ASSERT_EQ(r->got.size(), 1u);
    app.Step();
    ASSERT_EQ(r->got.size(), 2u);
    EXPECT_EQ(r->got[1], "TakeAnswer()@" + std::to_string(app.frame()));
}

TEST_F(PlatformMessagesTest, TheQueueAndOneArgumentAreBoundedAndDropsAreLogged) {
    enginetest::LogCapture log;
    Receiver* r = Make("sdkBridge");
    app.Step();
    // Posts three more than the queue holds, and the overflow is summed up in one log line, not
    // three.
    for (size_t i = 0; i < PlatformMessages::kMaxQueued + 3; ++i)
        PlatformMessages::Post("sdkBridge", "Take", "");
    // Refused for its size even though the queue is full too, so it counts under the argument
    // limit and the other figure stays at 3.
    EXPECT_FALSE(PlatformMessages::Post("sdkBridge", "TakeLong",
                                        std::string(PlatformMessages::kMaxArgumentBytes + 1, 'x')));
    app.Step();
    EXPECT_EQ(r->got.size(), PlatformMessages::kMaxQueued);
    EXPECT_EQ(log.Count("3 dropped, the queue was full"), 1);
    EXPECT_EQ(log.Count("1 dropped, an argument was over"), 1);
    // The limit is inclusive: an argument of exactly kMaxArgumentBytes is accepted.
    EXPECT_TRUE(
        PlatformMessages::Post("sdkBridge", "Take", std::string(PlatformMessages::kMaxArgumentBytes, 'x')));
    app.Step();
    EXPECT_EQ(r->got.size(), PlatformMessages::kMaxQueued + 1);
}

TEST_F(PlatformMessagesTest, AMessageNoComponentTakesIsLoggedAndAThrowingReceiverDoesNotStopTheOthers) {
    enginetest::LogCapture log;
    Receiver* r = Make("sdkBridge");
    r->onMessage = [](const std::string& method) {
        if (method == "TakeAndThrow") throw std::runtime_error("broken answer");
    };
    app.Step();
    // Receiver returns false for this name, so no component takes it.
    PlatformMessages::Post("sdkBridge", "Unknown", "");
    PlatformMessages::Post("sdkBridge", "TakeAndThrow", "");
    PlatformMessages::Post("sdkBridge", "Take", "after");
    app.Step();
    EXPECT_EQ(log.Count("sdkBridge.Unknown: no component"), 1);
    EXPECT_EQ(log.Count("broken answer"), 1);
    // "TakeAndThrow" was recorded before its hook threw, and "Take" still arrived after it.
    EXPECT_EQ(r->got.size(), 2u);
    // Two problems are logged, but just one of them counts as an error.
    EXPECT_EQ(app.engine().errorCount(), 1);
}

} // namespace
