// Speed of the engine's frame and of its busiest subsystems.
//   frame with 1,000 objects that each have an empty Update   goal: <= 20 us
//   frame with 10,000 routines waiting on WaitSeconds         goal: <= 200 us
//   trigger step with 300 bodies, 20 of them moving           goal: <= 100 us
//   Prefs::SetInt                                             goal: <= 100 us a call

#include "engine/backend/headless/headless_app.h"
#include "engine/loop/routine.h"
#include "engine/physics/collider.h"
#include "engine/prefs/prefs.h"

#include <benchmark/benchmark.h>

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
    std::vector<GameObject*> moving;
    for (int i = 0; i < 300; ++i) {
        GameObject* obj = GameObject::Create("body");
        // Bodies spread over a tall pillar, a few overlapping their neighbours.
        obj->transform().SetPosition({static_cast<float>(i % 5) * 1.5f, static_cast<float>(i) * 0.7f, 0});
        obj->AddComponent<engine::BoxCollider2D>();
        if (i % 15 == 0) moving.push_back(obj);
    }
    app.Step(2);
    float y = 0;
    for (auto _ : state) {
        y += 0.05f;
        for (GameObject* m : moving) m->transform().SetPosition({0, y, 0});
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

} // namespace

BENCHMARK_MAIN();
