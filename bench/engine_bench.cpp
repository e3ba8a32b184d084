// Speed of the engine's frame and of its busiest subsystems; the goals are in kGoals below.
//   a frame with 1,000 objects that each have an empty Update
//   a frame with 10,000 routines waiting on WaitSeconds
//   a trigger step with 300 bodies spread over a pillar, 20 of them moving up and down it the way
//   the climber, the monkey, branches and props do
//   Prefs::SetInt (one committed write)
//   creating and destroying 10,000 and 100,000 objects (a sprite, a collider and an Update each,
//   under a few layers): the cost must grow in proportion to the count
// Run: build/bench/engine_bench

#include "bench/bench_goals.h"

#include "engine/backend/headless/headless_app.h"
#include "engine/loop/routine.h"
#include "engine/physics/collider.h"
#include "engine/prefs/prefs.h"
#include "engine/render/sprite_renderer.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstring>
#include <memory>

using engine::GameObject;

namespace {

class Empty : public engine::Component {
public:
    void Update() override {}
};

class Waiter : public engine::Component {
public:
    engine::Routine Wait() { co_await engine::WaitSeconds{1e9f}; }
};

engine::HeadlessOptions Options() {
    engine::HeadlessOptions o;
    o.assetsDir = engine::HeadlessApp::DefaultAssetsDir();
    return o;
}

void BM_FrameWith1000Updates(benchmark::State& state) {
    engine::HeadlessApp app(Options());
    for (int i = 0; i < 1000; ++i) GameObject::Create("obj")->AddComponent<Empty>();
    app.Step(2);
    for (auto _ : state) app.Step();
}
BENCHMARK(BM_FrameWith1000Updates)->Unit(benchmark::kMicrosecond);

void BM_FrameWith10000WaitingRoutines(benchmark::State& state) {
    engine::HeadlessApp app(Options());
    for (int i = 0; i < 100; ++i) {
        auto* w = GameObject::Create("waiter")->AddComponent<Waiter>();
        for (int k = 0; k < 100; ++k) w->StartRoutine(w->Wait());
    }
    app.Step(2);
    for (auto _ : state) app.Step();
}
BENCHMARK(BM_FrameWith10000WaitingRoutines)->Unit(benchmark::kMicrosecond);

void BM_TriggerStep300Bodies20Moving(benchmark::State& state) {
    engine::HeadlessApp app(Options());
    // A 99 m pillar (312 units): bodies spread over its height, a few overlapping their neighbours.
    constexpr float kHeight = 312;
    std::vector<GameObject*> moving;
    for (int i = 0; i < 300; ++i) {
        GameObject* obj = GameObject::Create("body");
        obj->transform().SetPosition(
            {static_cast<float>(i % 5) * 1.5f - 3, kHeight * static_cast<float>(i) / 300, 0});
        obj->AddComponent<engine::BoxCollider2D>();
        if (i % 15 == 0) moving.push_back(obj);
    }
    app.Step(2);
    // Each mover climbs and drops back over its own stretch of the pillar, a step a frame.
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60;
        for (size_t k = 0; k < moving.size(); ++k) {
            const float base = kHeight * static_cast<float>(k) / static_cast<float>(moving.size());
            const float y = base + 6 * std::sin(t * 2 + static_cast<float>(k));
            moving[k]->transform().SetPosition({-0.6f + static_cast<float>(k % 3) * 0.6f, y, 0});
        }
        app.engine().physics().Step();
    }
}
BENCHMARK(BM_TriggerStep300Bodies20Moving)->Unit(benchmark::kMicrosecond);

void BM_PrefsSetInt(benchmark::State& state) {
    engine::HeadlessApp app(Options());
    int i = 0;
    for (auto _ : state) engine::Prefs::SetInt("m_BananaNum", ++i);
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond);

// Objects under a few layers, as a level holds them, each with a sprite, a trigger collider and an
// Update; created, stepped once, then destroyed at the end of a frame in the order they were made.
void BM_CreateAndDestroyObjects(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::HeadlessApp app(Options());
    std::vector<GameObject*> layers;
    for (int i = 0; i < 8; ++i) layers.push_back(GameObject::Create("layer"));
    std::vector<GameObject*> objects(static_cast<size_t>(count));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            GameObject* obj = GameObject::Create("piece");
            obj->transform().SetParent(&layers[static_cast<size_t>(i) % layers.size()]->transform());
            obj->transform().SetPosition(
                {static_cast<float>(i % 100) * 3, static_cast<float>(i / 100) * 3, 0});
            obj->AddComponent<engine::SpriteRenderer>();
            obj->AddComponent<engine::BoxCollider2D>();
            obj->AddComponent<Empty>();
            objects[static_cast<size_t>(i)] = obj;
        }
        app.engine().physics().Step();
        for (GameObject* obj : objects) GameObject::Destroy(obj);
        app.engine().world().FlushDestroyed();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CreateAndDestroyObjects)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The same work by a plain program, linear by construction: blocks of the sizes of an object and
// its components, listed under the same layers, a Box2D sensor body each, one step, then all
// freed in the order they were made. Its growth from 10,000 to 100,000 is what memory and caches
// alone make of ten times the work.
void BM_PlainCreateAndDestroy(benchmark::State& state) {
    const size_t count = static_cast<size_t>(state.range(0));
    constexpr size_t kBlocks[] = {sizeof(GameObject), sizeof(engine::SpriteRenderer),
                                  sizeof(engine::BoxCollider2D), sizeof(Empty)};
    struct Piece {
        std::vector<std::unique_ptr<char[]>> blocks;
        b2Body* body = nullptr;
    };
    b2World world(b2Vec2(0, 0));
    std::vector<std::vector<Piece*>> layers(8);
    std::vector<std::unique_ptr<Piece>> pieces(count);
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i) {
            auto piece = std::make_unique<Piece>();
            for (size_t size : kBlocks) {
                piece->blocks.emplace_back(new char[size]);
                std::memset(piece->blocks.back().get(), 0, size);
            }
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.gravityScale = 0;
            def.position.Set(static_cast<float>(i % 100) * 3, static_cast<float>(i / 100) * 3);
            piece->body = world.CreateBody(&def);
            b2PolygonShape shape;
            shape.SetAsBox(0.5f, 0.5f);
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.isSensor = true;
            piece->body->CreateFixture(&fixture);
            layers[i % layers.size()].push_back(piece.get());
            pieces[i] = std::move(piece);
        }
        world.Step(0.0f, 1, 1);
        for (auto& piece : pieces) {
            world.DestroyBody(piece->body);
            piece.reset();
        }
        for (auto& layer : layers) layer.clear();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_PlainCreateAndDestroy)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

const bench::Goal kGoals[] = {
    bench::Goal::Time("a frame, 1,000 objects each with an empty Update", "BM_FrameWith1000Updates")
        .AtMost(20e-6),
    bench::Goal::Time("a frame, 10,000 routines waiting on WaitSeconds", "BM_FrameWith10000WaitingRoutines")
        .AtMost(200e-6),
    bench::Goal::Time("a trigger step, 300 bodies over the pillar, 20 moving along it",
                      "BM_TriggerStep300Bodies20Moving")
        .AtMost(100e-6),
    bench::Goal::Time("Prefs::SetInt (one committed write)", "BM_PrefsSetInt").AtMost(100e-6),
    bench::Goal::Growth("create + destroy, 10,000 → 100,000 objects: our growth / a plain program's",
                        "BM_CreateAndDestroyObjects/100000", "BM_CreateAndDestroyObjects/10000",
                        "BM_PlainCreateAndDestroy/100000", "BM_PlainCreateAndDestroy/10000")
        .AtMost(1.1),
};

} // namespace

int main(int argc, char** argv) {
    return bench::Main(argc, argv, kGoals);
}
