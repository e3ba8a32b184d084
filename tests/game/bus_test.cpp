// The event bus: calling order, registrations changed during a walk, errors; the singleton bases.

#include "tests/game/support/game_app.h"

#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/core/singleton.h"
#include "game/core/singleton_mono.h"

#include "engine/object/game_object.h"

#include <gtest/gtest.h>

#include <stdexcept>

using engine::GameObject;
using game::Dispatcher;
using game::PayloadPtr;
using gametest::GameApp;

namespace {

class Bus : public ::testing::Test {
protected:
    GameApp game;
    // Members are built in the order of their declaration, so the app already exists when the
    // dispatcher is fetched here.
    Dispatcher& bus = Dispatcher::Instance();
    std::vector<std::string> calls;

    // A callback that records "label" when called.
    Dispatcher::Callback Record(std::string label) {
        // The label is copied but calls is reached through this, so a recorded callback must not
        // run after the fixture is gone.
        return [this, label](const PayloadPtr&) { calls.push_back(label); };
    }
};

TEST_F(Bus, ObserversAreCalledInRegistrationOrderWithTheSameRecord) {
    GameObject* gameScene = GameObject::Create("GameScene");
    GameObject* gameView = GameObject::Create("GameView");
    std::vector<PayloadPtr> seen;
    bus.AddObserver(gameScene, "GameOverShowView", [&](const PayloadPtr& p) { seen.push_back(p); });
    bus.AddObserver(gameView, "GameOverShowView", [&](const PayloadPtr& p) {
        // Exactly one entry at this point proves that the first observer has already run; the
        // final size of 2 alone would not show the order.
        EXPECT_EQ(seen.size(), 1u) << "the game scene comes first";
        seen.push_back(p);
    });
    auto over = std::make_shared<game::OverArgs>();
    over->isWin = true;
    bus.Notify("GameOverShowView", over);
    ASSERT_EQ(seen.size(), 2u);
    // Comparing addresses shows that both observers share the sender's record and that neither got
    // a copy.
    EXPECT_EQ(seen[0].get(), over.get());
    EXPECT_EQ(seen[1].get(), over.get());
}

TEST_F(Bus, AnObserverThatRemovesItselfIsNotCalledAgainAndTheWalkGoesOn) {
    GameObject* network = GameObject::Create("NetWork");
    GameObject* other = GameObject::Create("Other");
    bus.AddObserver(network, "TouchController", [&](const PayloadPtr&) {
        calls.push_back("network");
        // Removing the current entry must not make the walk skip the one after it: "other" is
        // still called in this same walk, and alone in the next.
        bus.RemoveObserver(network, "TouchController");
    });
    bus.AddObserver(other, "TouchController", Record("other"));
    bus.Notify("TouchController");
    bus.Notify("TouchController");
    EXPECT_EQ(calls, (std::vector<std::string>{"network", "other", "other"}));
}

TEST_F(Bus, TheWalkUsesTheRegistrationsTakenBeforeItsFirstCall) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* late = GameObject::Create("late");
    // The callback runs in both walks. Without this flag the second would register "late" again
    // and end in a DuplicateObserverError.
    bool added = false;
    bus.AddObserver(a, "StartGame", [&](const PayloadPtr&) {
        calls.push_back("a");
        bus.RemoveObserver(b, "StartGame");                             // still called in this walk
        if (!added) bus.AddObserver(late, "StartGame", Record("late")); // first called at the next one
        added = true;
    });
    bus.AddObserver(b, "StartGame", Record("b"));
    bus.Notify("StartGame");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    calls.clear();
    bus.Notify("StartGame");
    // Both changes made during the first walk show up now: b is gone and late takes part.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "late"}));
}

TEST_F(Bus, EventsSentFromACallbackRunToTheEndInsideIt) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    bus.AddObserver(a, "StopCalcTime", [&](const PayloadPtr&) {
        calls.push_back("a:StopCalcTime");
        // Notify is synchronous, so b handles UpdateLife before this call returns and before b
        // gets the outer StopCalcTime. An observer can therefore see a nested event ahead of the
        // one that caused it.
        bus.Notify("UpdateLife", Dispatcher::Param::Of(2));
        calls.push_back("a:after");
    });
    bus.AddObserver(b, "StopCalcTime", Record("b:StopCalcTime"));
    bus.AddObserver(b, "UpdateLife", [&](const PayloadPtr& p) {
        calls.push_back("b:UpdateLife " +
                        std::to_string(game::PayloadCast<Dispatcher::Param>(p, "UpdateLife")->intValue));
    });
    bus.Notify("StopCalcTime");
    EXPECT_EQ(calls,
              (std::vector<std::string>{"a:StopCalcTime", "b:UpdateLife 2", "a:after", "b:StopCalcTime"}));
    // The log follows the order in which the sends begin, so the outer event comes first although
    // the nested one finishes earlier.
    EXPECT_EQ(game.EventNames(), (std::vector<std::string>{"StopCalcTime", "UpdateLife"}));
}

TEST_F(Bus, EventsWithoutObserversAndUnknownRemovalsDoNothing) {
    GameObject* a = GameObject::Create("a");
    bus.AddObserver(a, "StartGame", Record("a"));
    // Neither a known object with an unknown name nor an unknown object with a known name may
    // disturb a's registration, which the last send checks.
    bus.RemoveObserver(a, "NeverRegistered");
    bus.RemoveObserver(GameObject::Create("stranger"), "StartGame");
    EXPECT_NO_THROW(bus.Notify("UpdatePropNum"));
    EXPECT_NO_THROW(bus.Notify("ReportNotNetNum", Dispatcher::Param::Of(3)));
    EXPECT_NO_THROW(bus.Notify("NoSuchEventAnywhere"));
    bus.Notify("StartGame");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(Bus, RemovingOneNameKeepsTheObserversOtherNames) {
    GameObject* view = GameObject::Create("GameView");
    bus.AddObserver(view, "StartGame", Record("StartGame"));
    bus.AddObserver(view, "UpdateLife", Record("UpdateLife"));
    // A registration is identified by object and event name together, so the same object stays
    // registered for UpdateLife.
    bus.RemoveObserver(view, "StartGame");
    bus.Notify("StartGame");
    bus.Notify("UpdateLife");
    EXPECT_EQ(calls, (std::vector<std::string>{"UpdateLife"}));
}

TEST_F(Bus, ASecondRegistrationOfTheSameObjectIsRefusedAndTheFirstStays) {
    GameObject* view = GameObject::Create("GameView");
    bus.AddObserver(view, "StartGame", Record("first"));
    // A try block instead of EXPECT_THROW, because the message is checked too: it has to name both
    // the object and the event.
    try {
        bus.AddObserver(view, "StartGame", Record("second"));
        FAIL() << "the duplicate registration was accepted";
    } catch (const game::DuplicateObserverError& e) {
        EXPECT_NE(std::string(e.what()).find("GameView"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"StartGame\""), std::string::npos) << e.what();
    }
    bus.Notify("StartGame");
    // The refused callback neither replaces the first nor runs beside it.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(Bus, ACallbackThatThrowsEndsTheWalkAndReachesTheSender) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    bus.AddObserver(a, "Report", [](const PayloadPtr&) { throw std::runtime_error("upload failed"); });
    bus.AddObserver(b, "Report", Record("b"));
    // Notify doesn't catch what a callback throws. The sender gets the exception, and observers
    // later in the order, here b, miss the event.
    EXPECT_THROW(bus.Notify("Report"), std::runtime_error);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Bus, AnObserverDestroyedDuringAWalkIsStillCalledInIt) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    // Destroying an observer's object in mid-walk does not take its callback out of that walk, so
    // a callback can run after its object has been marked for destruction.
    bus.AddObserver(a, "GameOverShowView", [&](const PayloadPtr&) { GameObject::Destroy(b); });
    bus.AddObserver(b, "GameOverShowView",
                    [&](const PayloadPtr&) { calls.push_back(b ? "b alive" : "b gone"); });
    bus.Notify("GameOverShowView");
    EXPECT_EQ(calls, (std::vector<std::string>{"b alive"}));
}

TEST_F(Bus, RemoveAllObserverDropsEveryRegistration) {
    // Two objects under two different names, so clearing the list of a single event or a single
    // observer would not pass.
    bus.AddObserver(GameObject::Create("a"), "StartGame", Record("a"));
    bus.AddObserver(GameObject::Create("b"), "Report", Record("b"));
    bus.RemoveAllObserver();
    bus.Notify("StartGame");
    bus.Notify("Report");
    EXPECT_TRUE(calls.empty());
}

TEST_F(Bus, AnObserverConvertingAPayloadOfAnotherRecordFails) {
    EXPECT_THROW(game::PayloadCast<game::OverArgs>(std::make_shared<game::LoginArgs>(), "GameOverShowView"),
                 game::PayloadTypeError);
    // A null payload counts as the wrong type. An observer that needs a record thus fails at the
    // cast, before it can dereference null.
    EXPECT_THROW(game::PayloadCast<game::OverArgs>(nullptr, "GameOverShowView"), game::PayloadTypeError);
}

// Senders often fill in only the fields they need, as the tests above do with isWin alone, so
// observers rely on the rest being zero, false or empty.
TEST(PayloadRecords, StartEmpty) {
    EXPECT_EQ(static_cast<int>(game::LoginArgs{}.loginType), 0);
    EXPECT_EQ(game::LoginArgs{}.timer, 0);
    // A const object without an initializer compiles only if its type has a constructor or gives
    // its plain members defaults, so this declaration is itself part of the check.
    const game::LevelArgs level;
    EXPECT_EQ(
        level.levelid + level.startTime + level.endTime + level.uesTime + level.levelType + level.roleId, 0);
    EXPECT_TRUE(level.high.empty());
    const game::PropArgs prop;
    EXPECT_EQ(prop.checkpointId + prop.itemId + prop.itemType + prop.sourceId + prop.quantity, 0);
    const game::OverArgs over;
    EXPECT_FALSE(over.isWin || over.luckyBox);
    EXPECT_EQ(over.timer + over.pro + over.high + static_cast<float>(over.dieOf), 0.0f);
    const game::NotNetArgs notNet;
    EXPECT_FALSE(notNet.action || notNet.closeAction);
    const game::ClaimArgs claim;
    EXPECT_EQ(claim.lifeNum + claim.bananaNum + claim.stoneNum + claim.potatoNum, 0);
    const game::StartupTimeArgs startup;
    EXPECT_TRUE(startup.initializeTime.empty() && startup.getDataTime.empty());
    EXPECT_EQ(startup.isInstallFacebook, 0);
    EXPECT_EQ(game::PlayerDieArgs{}.dieType + game::LogGetGiftArgs{}.giftType, 0);
    EXPECT_EQ(Dispatcher::Param{}.intValue, 0);
}

// --- singletons ---

class Counted final : public game::Singleton<Counted> {
public:
    // Static, so it keeps its value from one test to the next; a test that reads it sets it to
    // zero first.
    static inline int constructed = 0;
    int value = 0;

private:
    // The constructor is private, so the base needs friendship to build the one instance, and
    // other code can't make a second.
    friend class game::Singleton<Counted>;
    Counted() { ++constructed; }
};

class Service final : public game::SingletonMono<Service> {
public:
    // SingletonMono gives this name to the object it creates for the component; the tests below
    // find the object by it.
    static constexpr const char* kObjectName = "Service";
    static inline int awoken = 0;
    void Awake() override { ++awoken; }
};

TEST(Singleton, TheFirstAccessConstructsAndLaterOnesReturnTheSameObject) {
    GameApp game;
    Counted::constructed = 0;
    Counted& first = Counted::Instance();
    first.value = 7;
    EXPECT_EQ(&Counted::Instance(), &first);
    // This holds only if no Counted is left over from an earlier test when the first access is
    // made.
    EXPECT_EQ(Counted::constructed, 1);
    EXPECT_EQ(Counted::Instance().value, 7);
}

TEST(Singleton, ResetForTestsDropsTheInstanceAndTheBusRegistrations) {
    GameApp game;
    Counted::Instance().value = 7;
    int called = 0;
    Dispatcher::Instance().AddObserver(GameObject::Create("a"), "StartGame",
                                       [&](const PayloadPtr&) { ++called; });
    game::SingletonRegistry::ResetAll();
    EXPECT_FALSE(Counted::HasInstance());
    // The 7 set above is gone, so this access built a new object instead of handing back the old
    // one.
    EXPECT_EQ(Counted::Instance().value, 0);
    // The dispatcher is fetched again and not through a reference kept from before the reset,
    // since such a reference could point to a dropped instance.
    Dispatcher::Instance().Notify("StartGame");
    EXPECT_EQ(called, 0);
}

TEST(SingletonMono, LivesOnAnObjectOfItsOwnAcrossSceneLoads) {
    // Private assets let the test write two small scenes of its own.
    GameApp game({.privateAssets = true});
    game.WriteAsset("Scenes/Login.json", R"({"objects": [{"name": "LoginScene"}]})");
    game.WriteAsset("Scenes/Menu.json", R"({"objects": [{"name": "MenuScene"}]})");
    game->LoadScene("Login");
    Service& service = Service::Instance();
    ASSERT_EQ(service.gameObject()->name(), "Service");
    EXPECT_TRUE(service.gameObject()->dontDestroyOnLoad());
    game->LoadScene("Menu");
    // Shows that the load really replaced the old scene; otherwise finding Service afterwards
    // would prove nothing.
    EXPECT_EQ(game->Find("LoginScene"), nullptr);
    ASSERT_NE(game->Find("Service"), nullptr);
    EXPECT_EQ(&Service::Instance(), &service);
}

TEST(SingletonMono, ADestroyedOneIsMadeAfreshAtTheNextAccess) {
    GameApp game;
    Service::awoken = 0;
    // An ObjRef and not a raw pointer, because it can be tested after the object has been
    // destroyed.
    engine::ObjRef first = Service::Instance().gameObject();
    GameObject::Destroy(first);
    // Destroy takes effect as the frame runs, so without this step the old object could still be
    // there.
    game->Step();
    ASSERT_FALSE(first);
    Service& again = Service::Instance();
    EXPECT_EQ(again.gameObject()->name(), "Service");
    // One Awake for the first component and one for its replacement.
    EXPECT_EQ(Service::awoken, 2);
}

TEST(SingletonMono, AComponentThatTheSceneHoldsIsNotAdopted) {
    GameApp game;
    Service* own = GameObject::Create("Placed")->AddComponent<Service>();
    // Instance() doesn't search the scene for an existing component: it makes its own on an object
    // named "Service", and the placed one stays a separate component.
    EXPECT_NE(&Service::Instance(), own);
    EXPECT_EQ(Service::Instance().gameObject()->name(), "Service");
}

} // namespace
