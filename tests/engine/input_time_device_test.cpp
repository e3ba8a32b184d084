// Headless input scripts, the clocks and random numbers, and the device interface.

#include "support.h"

#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/loop/random.h"
#include "engine/loop/time.h"

using engine::HeadlessApp;
using engine::Input;
using engine::ScriptedInput;

namespace {

// Writes what the pointer did each frame.
class PointerWatch : public engine::Component {
public:
    // One entry for each frame in which something happened, such as "2: down held ". Quiet frames
    // add nothing, and each word keeps its trailing space.
    std::vector<std::string> seen;
    void Update() override {
        std::string s;
        if (Input::GetMouseButtonDown(0)) s += "down ";
        if (Input::GetMouseButton(0)) s += "held ";
        if (Input::GetMouseButtonUp(0)) s += "up ";
        if (Input::GetKeyDown(engine::KeyCode::Escape)) s += "back ";
        if (!s.empty()) seen.push_back(std::to_string(engine::Time::frameCount()) + ": " + s);
    }
};

TEST(HeadlessInput, ScriptedPressesArriveInTheirFrame) {
    enginetest::TestAssets assets;
    HeadlessApp app(assets.Options());
    auto* watch = engine::GameObject::Create("w")->AddComponent<PointerWatch>();
    auto& b = app.backend();
    // At 60 frames per second with the first frame at time 0, an event at n/60 s arrives in frame
    // n.
    b.Schedule({2.0 / 60, ScriptedInput::Kind::Down, {100, 200}});
    b.Schedule({4.0 / 60, ScriptedInput::Kind::Up, {110, 210}});
    // A tap presses and releases within one frame, so it shows "down up " without "held ".
    b.ScheduleTap(6.0 / 60, {540, 960});
    b.Schedule({7.0 / 60, ScriptedInput::Kind::Back});
    // Nine steps are frames 0 to 8, enough to pass the last event in frame 7.
    app.Step(9);
    EXPECT_EQ(watch->seen, (std::vector<std::string>{"2: down held ", "3: held ", "4: up ", "6: down up ", "7: back "}));
    EXPECT_EQ(app.engine().input().mousePosition(), (engine::Vector2{540, 960}));
}

TEST(HeadlessInput, FocusChangesReachOnApplicationFocus) {
    enginetest::TestAssets assets;
    HeadlessApp app(assets.Options());
    // The list of calls is shared by the tests of the program, so leftovers have to go first.
    enginetest::Recorder::Calls().clear();
    engine::GameObject::Create("r")->AddComponent<enginetest::Recorder>();
    app.backend().Schedule({0.05, ScriptedInput::Kind::Focus, {}, false});
    app.backend().Schedule({0.1, ScriptedInput::Kind::Focus, {}, true});
    app.RunFor(0.2);
    std::vector<std::string> focus;
    // Adding the recorder and running frames log other hooks too; only the focus ones matter here.
    for (auto& c : enginetest::Recorder::Calls())
        if (c.ends_with("Focus") || c.ends_with("Blur")) focus.push_back(c);
    EXPECT_EQ(focus, (std::vector<std::string>{"r:Blur", "r:Focus"}));
}

TEST(Clocks, ScaledUnscaledAndFrameCount) {
    enginetest::TestAssets assets;
    auto o = assets.Options();
    o.dt = 0.1;
    HeadlessApp app(o);
    app.Step(); // the first frame takes no time
    EXPECT_EQ(engine::Time::frameCount(), 0);
    EXPECT_EQ(engine::Time::time(), 0);
    app.Step(2);
    EXPECT_NEAR(engine::Time::time(), 0.2f, 1e-6);
    engine::Time::SetTimeScale(0.5f);
    app.Step(2);
    // Two frames at half speed add 2 x 0.05 to the 0.2 s so far. The real time below ignores the
    // scale and gives 4 x 0.1 = 0.4 s.
    EXPECT_NEAR(engine::Time::time(), 0.3f, 1e-6);
    EXPECT_NEAR(engine::Time::deltaTime(), 0.05f, 1e-6);
    EXPECT_NEAR(engine::Time::unscaledDeltaTime(), 0.1f, 1e-6);
    EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 0.4f, 1e-6);
    // Five steps were made, but the first one is frame 0.
    EXPECT_EQ(engine::Time::frameCount(), 4);
}

TEST(Randoms, SameSeedSameSequenceAndMaxIsExcluded) {
    engine::Rng a(7), b(7), c(8);
    std::vector<int> sa, sb, sc;
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 1000; ++i) {
        sa.push_back(a.Range(1, 4));
        sb.push_back(b.Range(1, 4));
        sc.push_back(c.Range(1, 4));
        EXPECT_GE(sa.back(), 1);
        EXPECT_LT(sa.back(), 4);
        sawMin |= sa.back() == 1;
        // 3 is the largest value possible, since the upper bound 4 is left out.
        sawMax |= sa.back() == 3;
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    EXPECT_TRUE(sawMin && sawMax);
    // An empty range gives back its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(Devices, IdentifierIsMadeOnceAndKept) {
    enginetest::TestAssets assets;
    auto o = assets.Options();
    std::string pattern = (std::filesystem::temp_directory_path() / "pillar-dev-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the string must be writable and holds the
    // real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    o.dataDir = pattern;
    std::string first;
    {
        // The block ends this app before the next one starts, so the second can know the
        // identifier only from the data folder they share.
        HeadlessApp app(o);
        first = engine::SystemInfo::deviceUniqueIdentifier();
        // 36 characters is the length of a UUID written with its hyphens.
        EXPECT_EQ(first.size(), 36u);
        EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), first);
    }
    {
        HeadlessApp app(o);
        EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), first);
    }
    std::filesystem::remove_all(pattern);
    // These options do not point to the folder used above, so this app has an identifier of its
    // own.
    HeadlessApp other(assets.Options());
    EXPECT_NE(engine::SystemInfo::deviceUniqueIdentifier(), first);
}

TEST(Devices, ScreenSystemAndReachability) {
    enginetest::TestAssets assets;
    auto o = assets.Options();
    o.screenHeight = 2340;
    HeadlessApp app(o);
    EXPECT_EQ(engine::Screen::width(), 1080);
    EXPECT_EQ(engine::Screen::height(), 2340);
    EXPECT_FALSE(engine::SystemInfo::operatingSystem().empty());
    EXPECT_EQ(engine::SystemInfo::appVersion(), PILLAR_VERSION);
    EXPECT_NE(engine::SystemInfo::internetReachability(), engine::NetworkReachability::NotReachable);
    // The network counts as reachable until this event arrives at 0.05 s; the run of 0.1 s goes
    // past it.
    app.backend().Schedule({0.05, ScriptedInput::Kind::Reachable, {}, false});
    app.RunFor(0.1);
    EXPECT_EQ(engine::SystemInfo::internetReachability(), engine::NetworkReachability::NotReachable);
}

} // namespace
