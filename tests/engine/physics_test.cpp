// Trigger contacts: once per pair that starts to overlap, both sides told, the layer matrix decides.

#include "support.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/object/world.h"

using engine::GameObject;

namespace {

// Runs a headless engine, puts bodies into its physics world and reads back which contacts were
// reported. Toucher keeps the names passed to OnTriggerEnter2D, and the fixture's Body builds an
// object that carries both a collider and a Toucher. A test moves, scales, hides or disables those
// objects and then steps the app, since contacts are reported during a step and not at the change
// itself.
class Toucher : public engine::Component {
public:
    std::vector<std::string> touched;
    void OnTriggerEnter2D(engine::Collider2D* other) override { touched.push_back(other->gameObject()->name()); }
};

class Triggers : public ::testing::Test {
protected:
    void SetUp() override {
        // Written before the app is built, so the layer names and the ignored Player and Prop pair
        // exist when Body looks layers up by name.
        assets.WriteText("Settings/physics.json",
                         R"({"layers": ["Default", "Player", "Prop", "Monkey"], "ignore": [["Player", "Prop"]]})");
        app = std::make_unique<engine::HeadlessApp>(assets.Options());
        app->Step();
    }
    // Layer and position are set before the collider is added, so the body starts out in its final
    // place. The returned Toucher also leads back to the object and its transform.
    template <class C> Toucher* Body(const char* name, engine::Vector3 at, const char* layer = "Default") {
        GameObject* obj = GameObject::Create(name);
        obj->SetLayer(engine::PhysicsWorld::Current().layers().IndexOf(layer));
        obj->transform().SetPosition(at);
        obj->AddComponent<C>();
        return obj->AddComponent<Toucher>();
    }
    // Declared before the app, so it is destroyed after it and the files outlast the engine.
    enginetest::TestAssets assets;
    std::unique_ptr<engine::HeadlessApp> app;
};

TEST_F(Triggers, OverlapIsReportedOnceToBothSides) {
    Toucher* a = Body<engine::BoxCollider2D>("a", {0, 0, 0});
    Toucher* b = Body<engine::CircleCollider2D>("b", {0.8f, 0, 0});
    // Nothing moves during the five steps, so a contact reported again on a later frame would show
    // up as a second name in the lists.
    app->Step(5);
    EXPECT_EQ(a->touched, (std::vector<std::string>{"b"}));
    EXPECT_EQ(b->touched, (std::vector<std::string>{"a"}));
}

TEST_F(Triggers, BodiesFollowTheirTransformsAndMeetAgainAfterParting) {
    Toucher* a = Body<engine::BoxCollider2D>("a", {0, 0, 0});
    Body<engine::BoxCollider2D>("b", {5, 0, 0});
    app->Step();
    EXPECT_TRUE(a->touched.empty());
    a->transform()->SetPosition({4.5f, 0, 0});
    app->Step();
    EXPECT_EQ(a->touched.size(), 1u);
    a->transform()->SetPosition({-5, 0, 0});
    // The step at -5 lets the world see the two bodies apart. Without it both steps would find
    // them 0.5 apart, and no new overlap would begin.
    app->Step();
    a->transform()->SetPosition({4.5f, 0, 0});
    app->Step();
    EXPECT_EQ(a->touched.size(), 2u);
}

TEST_F(Triggers, ScaleOfTheObjectScalesTheShape) {
    Toucher* a = Body<engine::BoxCollider2D>("a", {0, 0, 0});
    Body<engine::BoxCollider2D>("b", {2.5f, 0, 0});
    app->Step();
    EXPECT_TRUE(a->touched.empty());
    // The centres stay 2.5 apart along x; the wider shape alone closes the gap.
    a->transform()->SetLocalScale({4, 1, 1});
    app->Step();
    EXPECT_EQ(a->touched.size(), 1u);
}

TEST_F(Triggers, LayerMatrixDecidesWhichPairsMeet) {
    Toucher* player = Body<engine::BoxCollider2D>("player", {0, 0, 0}, "Player");
    // Player and prop are 0.2 apart and overlap, yet their lists must not name each other because
    // the matrix ignores that pair.
    Toucher* prop = Body<engine::BoxCollider2D>("prop", {0, 0.2f, 0}, "Prop");
    Toucher* monkey = Body<engine::BoxCollider2D>("monkey", {0.2f, 0, 0}, "Monkey");
    app->Step();
    EXPECT_EQ(player->touched, (std::vector<std::string>{"monkey"}));
    EXPECT_EQ(prop->touched, (std::vector<std::string>{"monkey"}));
    // The order in which the two contacts arrive is left open, so the count is checked and not the
    // names.
    EXPECT_EQ(monkey->touched.size(), 2u);
}

TEST_F(Triggers, HiddenDisabledAndDestroyedBodiesLeaveTheWorld) {
    Toucher* a = Body<engine::BoxCollider2D>("a", {0, 0, 0});
    Toucher* b = Body<engine::BoxCollider2D>("b", {10, 0, 0});
    app->Step();
    b->gameObject()->SetActive(false);
    b->transform()->SetPosition({0, 0, 0});
    app->Step();
    EXPECT_TRUE(a->touched.empty());
    b->gameObject()->SetActive(true); // shown again on top of `a`: a new overlap
    app->Step();
    EXPECT_EQ(a->touched.size(), 1u);

    // This time the object stays active and just its collider is switched off. A frame without it
    // ends the contact, so switching it on again raises the count from 1 to 2.
    b->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    app->Step();
    b->GetComponent<engine::BoxCollider2D>()->SetEnabled(true);
    app->Step();
    EXPECT_EQ(a->touched.size(), 2u);

    GameObject::Destroy(b->gameObject());
    app->Step();
    // The one body left is the collider of "a".
    EXPECT_EQ(engine::PhysicsWorld::Current().bodyCount(), 1u);
}

// A handler that hides the other body: later pairs of that body in the same step are dropped.
class Hider : public engine::Component {
public:
    int hits = 0;
    // Changes the world while contacts are still being handed out, which the delivery has to
    // tolerate.
    void OnTriggerEnter2D(engine::Collider2D* other) override {
        ++hits;
        other->gameObject()->SetActive(false);
    }
};

TEST_F(Triggers, HandlerMayHideTheOtherBody) {
    GameObject* hazard = GameObject::Create("hazard");
    hazard->AddComponent<engine::BoxCollider2D>();
    auto* h1 = GameObject::Create("one");
    h1->AddComponent<engine::BoxCollider2D>();
    auto* hider1 = h1->AddComponent<Hider>();
    auto* h2 = GameObject::Create("two");
    h2->AddComponent<engine::BoxCollider2D>();
    auto* hider2 = h2->AddComponent<Hider>();
    app->Step();
    // No position is set, so the three bodies share one place. Each hit hides one body and a pair
    // needs two visible ones, so after two hits one body is left: the sum is 2 whichever pair
    // comes first.
    EXPECT_EQ(hider1->hits + hider2->hits, 2) << "each touches the other or the hazard once, never a hidden body";
    EXPECT_EQ(app->engine().errorCount(), 0);
}

} // namespace
