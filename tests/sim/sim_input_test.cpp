// The runner's scripted input: a steady tap rate is handed to the backend a little ahead of each
// frame rather than all at once, and keeps its place among the other events of the same time.

#include "app/sim_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = engine::ScriptedInput::Kind;

struct Recorder {
    std::vector<engine::ScriptedInput> events;
    app::SimInput::Scheduler Scheduler() {
        return [this](const engine::ScriptedInput& e) { events.push_back(e); };
    }
};

TEST(SteadyTaps, WithoutAnEndAreHandedOnFrameByFrameAndNeverLate) {
    app::SimInput input;
    input.AddTapRate(3, 4.2, 1e9); // --tap-rate 3 --from 4.2, no --until
    Recorder recorder;
    const auto schedule = recorder.Scheduler();
    input.Schedule(schedule, {540, 960});
    EXPECT_TRUE(recorder.events.empty());

    constexpr double dt = 1.0 / 60;
    size_t mostAhead = 0;
    for (int frame = 0; frame < 3600; ++frame) {
        const double now = frame * dt;
        input.Deliver(now, dt, schedule);
        size_t ahead = 0;
        for (const auto& e : recorder.events) ahead += e.time > now + dt;
        mostAhead = std::max(mostAhead, ahead);
    }
    EXPECT_LE(mostAhead, 8u) << "a second of taps ahead, not the whole run";
    // Every tap of the minute, in order, each a press and a release at the middle of the screen.
    const int taps = static_cast<int>(recorder.events.size() / 2);
    EXPECT_GE(taps, 3 * (60 - 4.2));
    for (int i = 0; i < taps; ++i) {
        const auto& down = recorder.events[2 * i];
        const auto& up = recorder.events[2 * i + 1];
        EXPECT_EQ(down.kind, Kind::Down);
        EXPECT_EQ(up.kind, Kind::Up);
        EXPECT_DOUBLE_EQ(down.time, 4.2 + i / 3.0);
        EXPECT_DOUBLE_EQ(up.time, down.time);
        EXPECT_EQ(down.position.x, 540);
    }
}

TEST(SteadyTaps, KeepTheirPlaceAmongEventsOfTheSameTime) {
    app::SimInput input;
    input.AddTaps("2");          // given before the rate: first at 2 s
    input.AddTapRate(1, 2, 3.5); // taps at 2 and 3
    input.AddJson(R"([{"t": 2, "type": "back"}, {"t": 3, "type": "back"}, {"t": 9, "type": "back"}])",
                  "test");
    Recorder recorder;
    const auto schedule = recorder.Scheduler();
    input.Schedule(schedule, {540, 960});
    input.Deliver(0, 1.0 / 60, schedule);

    std::vector<std::pair<double, Kind>> order;
    for (const auto& e : recorder.events) order.emplace_back(e.time, e.kind);
    const std::vector<std::pair<double, Kind>> expected = {
        {2, Kind::Down}, {2, Kind::Up}, {2, Kind::Down}, {2, Kind::Up},   {2, Kind::Back},
        {3, Kind::Down}, {3, Kind::Up}, {3, Kind::Back}, {9, Kind::Back},
    };
    EXPECT_EQ(order, expected);
}

} // namespace
