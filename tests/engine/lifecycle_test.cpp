// When components are woken, started, updated and destroyed, relative to the steps of the frame.

#include "support.h"

#include "engine/base/error.h"
#include "engine/loop/time.h"
#include "engine/object/world.h"

using engine::GameObject;
using engine::HeadlessApp;
using enginetest::Recorder;

namespace {

// Recorder components write each hook as "object:hook" into one list, and the tests compare that
// list with the exact order they expect. The list is shared by the whole program, so the fixture
// clears it before each test, and some tests clear it again to look at a single frame. Creating,
// activating and destroying objects happens between steps or inside an Update, which shows what
// runs at once and what waits for the frame. Handles are checked along the way to tell when an
// object is really gone.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { Recorder::Calls().clear(); }
    std::vector<std::string>& calls() { return Recorder::Calls(); }
    enginetest::TestAssets assets;
};

// Creates a component from inside Update, like a game object spawning another.
class Spawner : public engine::Component {
public:
    bool spawned = false;
    void Update() override {
        // Spawns only once, however many frames run.
        if (spawned) return;
        spawned = true;
        GameObject::Create("spawned")->AddComponent<Recorder>();
        // Written after AddComponent returns, so its place in the list proves that Awake and
        // OnEnable ran inside that call.
        Recorder::Calls().push_back("spawner:afterSpawn");
    }
};

TEST_F(Lifecycle, AwakeAndOnEnableRunAtCreationStartBeforeFirstUpdateOfTheNextFrame) {
    HeadlessApp app(assets.Options());
    app.Step();
    auto* spawner = GameObject::Create("spawner")->AddComponent<Spawner>();
    app.Step(); // spawner starts and spawns during Update of this frame
    ASSERT_TRUE(spawner->spawned);
    EXPECT_EQ(calls(), (std::vector<std::string>{"spawned:Awake", "spawned:OnEnable", "spawner:afterSpawn"}));
    calls().clear();
    app.Step();
    // The object spawned during the last Update had neither Start nor Update in that frame; both
    // come now, in this order.
    EXPECT_EQ(calls(), (std::vector<std::string>{"spawned:Start", "spawned:Update"}));
}

TEST_F(Lifecycle, SceneObjectsStartInTheFrameTheSceneLoads) {
    assets.WriteText("Scenes/Two.json", R"({"objects": [
        {"name": "a", "components": [{"type": "Recorder"}]},
        {"name": "b", "components": [{"type": "Recorder"}]}]})");
    HeadlessApp app(assets.Options());
    app.LoadScene("Two");
    // The hooks go in rounds: both objects are woken before either starts, and both have started
    // before either updates.
    EXPECT_EQ(calls(), (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "a:Start",
                                                 "b:Start", "a:Update", "b:Update"}));
}

TEST_F(Lifecycle, UpdatesRunInCreationOrderAndSkipInactiveAndDisabled) {
    HeadlessApp app(assets.Options());
    auto* first = GameObject::Create("first");
    first->AddComponent<Recorder>();
    auto* hidden = GameObject::Create("hidden");
    hidden->AddComponent<Recorder>();
    auto* off = GameObject::Create("off");
    off->AddComponent<Recorder>()->SetEnabled(false);
    GameObject::Create("last")->AddComponent<Recorder>();
    hidden->SetActive(false);
    // This step uses up the Start calls, so after the clearing the second step shows updates
    // alone.
    app.Step();
    calls().clear();
    app.Step();
    EXPECT_EQ(calls(), (std::vector<std::string>{"first:Update", "last:Update"}));
}

TEST_F(Lifecycle, ComponentOfAnInactiveObjectWakesAndStartsWhenActivated) {
    HeadlessApp app(assets.Options());
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    // The child itself is active but lies under an inactive parent, which is enough to hold back
    // its hooks, Awake included.
    auto* child = engine::World::Current().CreateObject("child", &parent->transform());
    child->AddComponent<Recorder>();
    app.Step();
    EXPECT_TRUE(calls().empty());
    parent->SetActive(true);
    // Activating the parent wakes the child at once; Start still waits for the next step.
    EXPECT_EQ(calls(), (std::vector<std::string>{"child:Awake", "child:OnEnable"}));
    app.Step();
    EXPECT_EQ(calls().back(), "child:Update");
    EXPECT_EQ(calls()[2], "child:Start");
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    HeadlessApp app(assets.Options());
    auto* doomed = GameObject::Create("doomed");
    doomed->AddComponent<Recorder>()->destroySelfInUpdate = true;
    auto* later = GameObject::Create("later");
    later->AddComponent<Recorder>();
    const engine::ObjRef handle(doomed);
    app.Step();
    // Asked for during its own Update, it still existed for the rest of that frame.
    EXPECT_FALSE(handle);
    EXPECT_EQ(calls(), (std::vector<std::string>{"doomed:Awake", "doomed:OnEnable", "later:Awake", "later:OnEnable",
                                                 "doomed:Start", "later:Start", "doomed:Update", "later:Update",
                                                 "doomed:OnDisable", "doomed:OnDestroy"}));
    // The destroyed object can no longer be found by name either.
    EXPECT_EQ(engine::World::Current().Find("doomed"), nullptr);
}

TEST_F(Lifecycle, DestroyAfterDelayCountsScaledTime) {
    HeadlessApp app(assets.Options());
    app.Step();
    const engine::ObjRef obj(GameObject::Create("timed"));
    GameObject::Destroy(obj, 1.0f);
    app.RunFor(0.5);
    engine::Time::SetTimeScale(0);
    // The delay stands at 0.5 s before and after this. The next 0.45 s bring it to 0.95 s, still
    // short of 1 s, and the last 0.1 s to 1.05 s.
    app.RunFor(2.0); // frozen: no game time passes
    EXPECT_TRUE(obj);
    engine::Time::SetTimeScale(1);
    app.RunFor(0.45);
    EXPECT_TRUE(obj);
    app.RunFor(0.1);
    EXPECT_FALSE(obj);
}

TEST_F(Lifecycle, OnDestroyReachesChildrenBeforeTheirParent) {
    HeadlessApp app(assets.Options());
    auto* root = GameObject::Create("root");
    root->AddComponent<Recorder>();
    auto* mid = engine::World::Current().CreateObject("mid", &root->transform());
    mid->AddComponent<Recorder>();
    engine::World::Current().CreateObject("leaf", &mid->transform())->AddComponent<Recorder>();
    app.Step();
    calls().clear();
    // The handle is taken while the tree still exists, since the child cannot be reached through
    // its parent afterwards.
    const engine::ObjRef leaf(mid->transform().GetChild(0)->gameObject());
    // Only the root is asked for; its descendants go with it, deepest first.
    GameObject::Destroy(root);
    app.Step();
    std::vector<std::string> destroys;
    for (const auto& c : calls())
        if (c.ends_with(":OnDestroy")) destroys.push_back(c);
    EXPECT_EQ(destroys, (std::vector<std::string>{"leaf:OnDestroy", "mid:OnDestroy", "root:OnDestroy"}));
    EXPECT_FALSE(leaf);
}

TEST_F(Lifecycle, HandleOfADestroyedObjectStaysFalseWhenItsSlotIsReused) {
    HeadlessApp app(assets.Options());
    const engine::ObjRef old(GameObject::Create("old"));
    GameObject::Destroy(old);
    app.Step();
    auto* fresh = GameObject::Create("fresh");
    // The index is the same as the old object's, so a handle has to go by more than the slot
    // number, or it would now point to the new object.
    EXPECT_EQ(fresh->index(), 0u); // the freed slot
    EXPECT_FALSE(old);
    EXPECT_EQ(old.Get(), nullptr);
    // Get gives null for a destroyed object, while access through the arrow throws.
    EXPECT_THROW(old->name(), engine::MissingReferenceError);
}

TEST_F(Lifecycle, ErrorInAHookIsLoggedAndTheFrameGoesOn) {
    struct Throwing : engine::Component {
        // Throws in each frame, and "bad" comes before "good" in the update order, so an error
        // that escaped would keep "good" from updating.
        void Update() override { throw std::runtime_error("boom"); }
    };
    HeadlessApp app(assets.Options());
    GameObject::Create("bad")->AddComponent<Throwing>();
    GameObject::Create("good")->AddComponent<Recorder>();
    enginetest::LogCapture log;
    app.Step(2);
    // Two messages for two frames: a component that failed once is still updated in the next
    // frame.
    EXPECT_EQ(log.Count("'bad' failed: boom"), 2);
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "good:Update"), 2);
    EXPECT_EQ(app.engine().errorCount(), 2);
}

} // namespace
