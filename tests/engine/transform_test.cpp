// Placement: local and world values through parents, re-parenting, sibling order.

#include "support.h"

#include "engine/object/world.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Compares with a tolerance because rotating by 90 degrees goes through sine and cosine, which
// leaves small rounding errors.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

// The order of the two members matters: app is built from the folder of assets, and being declared
// later it is destroyed first, while the folder still exists.
class Transforms : public ::testing::Test {
protected:
    enginetest::TestAssets assets;
    engine::HeadlessApp app{assets.Options()};
    GameObject* Make(const char* name, GameObject* parent = nullptr) {
        return engine::World::Current().CreateObject(name, parent ? &parent->transform() : nullptr);
    }
};

TEST_F(Transforms, WorldPositionComposesScaleRotationAndOffsetOfParents) {
    GameObject* parent = Make("parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalRotation(90);
    parent->transform().SetLocalScale({2, 2, 1});
    GameObject* child = Make("child", parent);
    child->transform().SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then offset: (1, 0, 0) doubles to (2, 0, 0), turns by 90
    // degrees to (0, 2, 0) and moves to (10, 2, 0).
    ExpectNear(child->transform().position(), {10, 2, 0});
    EXPECT_FLOAT_EQ(child->transform().rotation(), 90);
    ExpectNear(child->transform().lossyScale(), {2, 2, 1});
    ExpectNear(child->transform().up(), {-1, 0, 0});

    // The same steps backwards: (10, 4, 0) less the offset is (0, 4, 0), turned back it is (4, 0,
    // 0), and halved (2, 0, 0).
    child->transform().SetPosition({10, 4, 0});
    ExpectNear(child->transform().localPosition(), {2, 0, 0});
    ExpectNear(parent->transform().InverseTransformPoint({10, 4, 0}), {2, 0, 0});
}

TEST_F(Transforms, SetParentKeepsTheWorldPlacementOnlyWhenAsked) {
    GameObject* a = Make("a");
    a->transform().SetLocalPosition({5, 5, 0});
    GameObject* b = Make("b");
    b->transform().SetLocalPosition({1, 1, 0});

    // With true the world position stays and the local one is recomputed: 1 - 5 = -4.
    b->transform().SetParent(&a->transform(), true);
    ExpectNear(b->transform().position(), {1, 1, 0});
    ExpectNear(b->transform().localPosition(), {-4, -4, 0});

    GameObject* c = Make("c");
    c->transform().SetLocalPosition({1, 1, 0});
    // With false the local position stays and the object jumps: 5 + 1 = 6.
    c->transform().SetParent(&a->transform(), false);
    ExpectNear(c->transform().position(), {6, 6, 0});
    EXPECT_EQ(a->transform().childCount(), 2);
    EXPECT_EQ(engine::World::Current().Find("a/c"), c);
}

TEST_F(Transforms, ParentingUnderAnInactiveObjectDeactivatesInHierarchy) {
    GameObject* off = Make("off");
    off->SetActive(false);
    GameObject* obj = Make("obj");
    obj->transform().SetParent(&off->transform());
    // The object's own flag is untouched by the parent, which is why leaving that parent is enough
    // to make it active again.
    EXPECT_TRUE(obj->activeSelf());
    EXPECT_FALSE(obj->activeInHierarchy());
    obj->transform().SetParent(nullptr);
    EXPECT_TRUE(obj->activeInHierarchy());
}

TEST_F(Transforms, SiblingOrderMoves) {
    GameObject* layer = Make("layer");
    GameObject* first = Make("first", layer);
    Make("second", layer);
    GameObject* third = Make("third", layer);
    // The order goes from first, second, third to second, third, first, and then to third, second,
    // first.
    first->transform().SetAsLastSibling();
    EXPECT_EQ(first->transform().GetSiblingIndex(), 2);
    EXPECT_EQ(layer->transform().GetChild(0)->gameObject()->name(), "second");
    third->transform().SetAsFirstSibling();
    EXPECT_EQ(layer->transform().GetChild(0), &third->transform());
}

// Removals leave places behind that later reads must not see: destroyed, re-parented and moved
// siblings, in every mix, keep the others in order with the right indices.
TEST_F(Transforms, SiblingOrderSurvivesRemovalsFromAnywhere) {
    GameObject* layer = Make("layer");
    std::vector<GameObject*> kids;
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) kids.push_back(Make(name, layer));
    auto names = [&] {
        std::string out;
        for (engine::Transform* t : layer->transform().children()) out += t->gameObject()->name();
        return out;
    };
    engine::World& world = engine::World::Current();
    // With b and d destroyed and f moved out, a, c, e remain, so e has index 2 although it was
    // created as the fifth child.
    world.DestroyImmediate(kids[1]);
    world.DestroyImmediate(kids[3]);
    kids[5]->transform().SetParent(nullptr);
    EXPECT_EQ(layer->transform().childCount(), 3);
    EXPECT_EQ(kids[4]->transform().GetSiblingIndex(), 2);
    // Moving e to the front gives e, a, c; destroying a and adding g then gives e, c, g, where g
    // must get index 2 and not one that counts the removed places.
    kids[4]->transform().SetAsFirstSibling();
    EXPECT_EQ(names(), "eac");
    world.DestroyImmediate(kids[0]);
    GameObject* g = Make("g", layer);
    EXPECT_EQ(names(), "ecg");
    EXPECT_EQ(g->transform().GetSiblingIndex(), 2);
    EXPECT_EQ(layer->transform().GetChild(1), &kids[2]->transform());
    EXPECT_EQ(world.Find("layer/g"), g);
    EXPECT_EQ(world.Find("f"), kids[5]) << "a root now";
}

TEST_F(Transforms, ParentingIntoOwnChildIsRefused) {
    GameObject* a = Make("a");
    GameObject* b = Make("b", a);
    // Accepting this would make a loop of a and b that no root leads to. The call is ignored
    // without an exception, and both parents stay as they were.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
}

} // namespace
