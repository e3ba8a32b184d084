// The UI framework under the pages: the click animation, the waiting overlay, the no-network
// dialog, the back key, the canvas fitted to the screen and pages whose template is missing.

#include "tests/game/support/page_support.h"

#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/data/user_model.h"
#include "game/ui/ui_base.h"
#include "game/ui/ui_mgr.h"
#include "game/world/climb_manager.h"

#include "engine/backend/headless/headless_backend.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui_test_input.h"

#include <gtest/gtest.h>

#include <filesystem>

using game::Dispatcher;
using gametest::kActive;
using gametest::kFirst;
using gametest::LevelFixture;
using gametest::Shown;

namespace {

// Both the lookup of the transform and the simulated press use this one path, so a test measures
// the same button it clicks.
const std::string kBanana = kActive + "GameView/m_Game/btnBanana";

// Goes through the dispatcher instead of calling UIMgr, so the event's subscription is exercised
// too. In these tests 1 shows the overlay and 0 hides it.
void Wait(int value) {
    Dispatcher::Instance().Notify("ShowWait", Dispatcher::Param::Of(value));
}
// The key is stamped with the current real time and so is due at once; the Step then delivers it,
// and a caller can check the effect as soon as this returns.
void PressBack(LevelFixture& level) {
    level.app().backend().Schedule({level.app().realTime(), engine::ScriptedInput::Kind::Back});
    level.app().Step();
}

// A page of the test's own whose back-key handler counts its calls.
class BackPage final : public game::UIBase {
public:
    int* calls = nullptr;
    void OnPhoneClickBack() override { ++*calls; }
};

// Only builds the page under the active layer. Registering for the back key is left to the caller,
// because the order of registration is what the BackKey tests are about.
BackPage* MakeBackPage(int* calls) {
    engine::GameObject* obj =
        engine::World::Current().CreateObject("BackPage", game::UIMgr::Instance().UIActive());
    auto* page = obj->AddComponent<BackPage>();
    page->calls = calls;
    return page;
}

TEST(ClickAnimation, ShrinksTheButtonToEightyPercentHalfWayAndActsWhenItIsBack) {
    LevelFixture level({.table = LevelFixture::QuietTable(20)});
    engine::Transform& banana = gametest::PageObject(kBanana).transform();
    ASSERT_TRUE(engine::ClickUI(level.app(), kBanana)); // the tween's first frame
    // Three frames make 0.05 s, so the whole animation takes six frames or 0.1 s: the press, these
    // two, and the three stepped below.
    level.app().Step(2);                                // 0.05 s
    EXPECT_NEAR(banana.localScale().x, 0.8f, 0.01f);
    EXPECT_EQ(level.CountSound("ui_button"), 0) << "the handler waits for the animation";
    level.app().Step(3);
    EXPECT_FLOAT_EQ(banana.localScale().x, 1);
    EXPECT_EQ(level.CountSound("ui_button"), 1);
}

TEST(WaitingOverlay, BlocksPressesAndTheBackKeyUntilTheLastHide) {
    LevelFixture level({.table = LevelFixture::QuietTable(20)});
    game::UIMgr& ui = game::UIMgr::Instance();
    level.app().Step();
    ASSERT_TRUE(ui.CanBack());
    Wait(1);
    // A second show while the overlay is up must reuse it. Shows are not counted either: the
    // single hide below undoes both.
    Wait(1);
    EXPECT_EQ(gametest::CountNamed("Canvas", "Wait"), 1) << "one overlay, shown once";
    EXPECT_FALSE(ui.CanBack());
    EXPECT_FALSE(engine::ClickUI(level.app(), kBanana)) << "the overlay takes the press";
    Wait(0);
    EXPECT_FALSE(Shown("Wait"));
    EXPECT_TRUE(ui.CanBack());
    EXPECT_TRUE(engine::ClickUI(level.app(), kBanana));
}

TEST(WaitingOverlay, ComesBackOnTopOfPagesOpenedSince) {
    LevelFixture level({.table = LevelFixture::QuietTable(20)});
    // The overlay is shown and hidden before ClaimView opens, so a kept overlay would stay
    // underneath the page unless showing it again moves it to the end of the layer's children.
    Wait(1);
    Wait(0);
    game::UIMgr& ui = game::UIMgr::Instance();
    ui.LoadUIByName("ClaimView", ui.UIActive(), true);
    Wait(1);
    EXPECT_EQ(ui.UIActive()->children().back()->gameObject(), ui.waitGo());
}

TEST(WaitingOverlay, IsMadeAnewUnderTheNextScenesLayer) {
    LevelFixture level({.table = LevelFixture::QuietTable(20)});
    Wait(1);
    // Kept only to compare addresses; the object goes away with its scene, so the pointer must not
    // be followed after LoadScene.
    engine::GameObject* first = game::UIMgr::Instance().waitGo();
    level.app().LoadScene("GameScene");
    // UIMgr has to drop its pointer on a scene change, or the next show would reach for a
    // destroyed object instead of making one.
    EXPECT_EQ(game::UIMgr::Instance().waitGo(), nullptr) << "gone with its scene";
    Wait(1);
    engine::GameObject* second = game::UIMgr::Instance().waitGo();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->transform().parent(), game::UIMgr::Instance().UIActive());
}

TEST(NoNetDialog, OneForEveryEventEachCounted) {
    LevelFixture level({.table = LevelFixture::QuietTable(20)});
    Dispatcher::Instance().Notify("NotNet");
    // Unlike the waiting overlay, dialogs are not shared: two events give two panels and a count
    // of 2.
    Dispatcher::Instance().Notify("NotNet");
    EXPECT_EQ(gametest::CountNamed("Canvas/UIFirst", "NoNetPanel"), 2);
    EXPECT_EQ(game::UserModel::Instance().ShowNotNetNum(), 2);
    level.game().Restart();
    EXPECT_EQ(game::UserModel::Instance().ShowNotNetNum(), 2) << "stored";
}

// Raises one dialog with both actions attached and counts how often each runs. The level is a
// member, so it is already built when SetUp sends the event.
class NoNetActions : public ::testing::Test {
protected:
    void SetUp() override {
        auto args = std::make_shared<game::NotNetArgs>();
        args->closeAction = [this] { ++closes; };
        args->action = [this] { ++retries; };
        Dispatcher::Instance().Notify("NotNet", args);
        level.app().Step();
    }
    bool Press(const char* button) {
        return engine::ClickUI(level.app(), kFirst + "NoNetPanel/Image/" + button);
    }
    LevelFixture level{{.table = LevelFixture::QuietTable(20)}};
    int closes = 0, retries = 0;
};

TEST_F(NoNetActions, CancelRunsTheCloseActionAndCloses) {
    ASSERT_TRUE(Press("btnCancel"));
    level.RunFor(0.2);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(retries, 0);
    EXPECT_FALSE(Shown(kFirst + "NoNetPanel"));
}

TEST_F(NoNetActions, RetryWaitsForTheNetworkThenRunsTheRetryOnceAndCloses) {
    level.app().backend().SetReachability(engine::NetworkReachability::NotReachable);
    ASSERT_TRUE(Press("btnRetry"));
    // Half a second is far longer than a click animation, so zero retries here means the network
    // held the action back, not that it was still on its way.
    level.RunFor(0.5);
    EXPECT_EQ(retries, 0);
    EXPECT_TRUE(Shown(kFirst + "NoNetPanel")) << "no network: the dialog waits for another press";
    level.app().backend().SetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    ASSERT_TRUE(Press("btnRetry"));
    // One frame after the press is enough, sooner than btnBanana's six. Exactly one retry shows
    // that the press made offline was not saved up and run as well.
    level.app().Step();
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(Shown(kFirst + "NoNetPanel"));
    EXPECT_TRUE(game::UIMgr::Instance().CanBack());
}

TEST(BackKey, ReachesTheHandlerRegisteredLastUnlessBlocked) {
    LevelFixture level({.table = LevelFixture::QuietTable(20)});
    level.RunUntilPlaying();
    PressBack(level);
    EXPECT_EQ(level.game().CountLogs("OnPhoneClickBack"), 1) << "the in-game view only logs it";
    EXPECT_TRUE(level.climb().GetIsPlaying());

    int calls = 0;
    // Registration comes after the in-game view's own, so this page is now first in line; the
    // unchanged log count below shows that the key goes to one handler only.
    MakeBackPage(&calls)->RegisterPhoneClickBack();
    PressBack(level);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(level.game().CountLogs("OnPhoneClickBack"), 1);
    game::UIMgr::Instance().SetCanBack(false);
    PressBack(level);
    EXPECT_EQ(calls, 1) << "blocked";
}

TEST(BackKey, AHandlerWhosePageIsGoneIsSkipped) {
    LevelFixture level({.table = LevelFixture::QuietTable(20)});
    int calls = 0;
    BackPage* page = MakeBackPage(&calls);
    page->RegisterPhoneClickBack();
    engine::GameObject::Destroy(page->gameObject());
    // Lets the destruction take effect before the key arrives; the test never withdraws the
    // registration made above.
    level.app().Step();
    PressBack(level);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(level.app().engine().errorCount(), 0);
}

struct Screen {
    int width, height;
    // Expected matchWidthOrHeight: 0 scales the canvas by the screen's width, 1 by its height.
    float match;
};

class CanvasFit : public ::testing::TestWithParam<Screen> {};

TEST_P(CanvasFit, NarrowScreensFitTheWidthTheOthersTheHeight) {
    LevelFixture level({.table = LevelFixture::QuietTable(20),
                        .screenWidth = GetParam().width,
                        .screenHeight = GetParam().height});
    auto* scaler = engine::GameObject::Find("Canvas")->GetComponent<engine::CanvasScaler>();
    EXPECT_EQ(scaler->matchWidthOrHeight(), GetParam().match);
}

// Width over height is about 0.46 for the first screen, 0.56 for the second and 0.75 for the
// third; only the first is matched by width.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasFit,
                         ::testing::Values(Screen{1080, 2340, 0}, Screen{1080, 1920, 1},
                                           Screen{1440, 1920, 1}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(MissingPage, IsLoggedWithItsNameAndLookedForAgainNextTime) {
    LevelFixture level({.table = LevelFixture::QuietTable(20)});
    game::UIMgr& ui = game::UIMgr::Instance();
    EXPECT_EQ(ui.LoadUIByName("Nowhere", ui.UIActive(), true), nullptr);
    EXPECT_EQ(level.game().CountLogs("Resources no ui:Nowhere"), 1);
    // The template is written only after the failed load, so a remembered miss would make the
    // second call return null too.
    level.game().WriteAsset("Resources/UI/Nowhere.json", R"({"name": "Nowhere", "components": [
        {"type": "RectTransform"}, {"type": "WaitUIPage", "UI": "."}]})");
    EXPECT_NE(ui.LoadUIByName("Nowhere", ui.UIActive(), true), nullptr) << "the miss was not kept";
}

TEST(MissingPage, AGameSceneWithoutItsInGameViewIsAnErrorThatNamesIt) {
    // Loading is put off so that the template can be deleted first; Load then builds the scene
    // without it.
    LevelFixture level({.table = LevelFixture::QuietTable(20), .load = false});
    std::filesystem::remove(level.game().assetsDir() / "Resources/UI/GameView.json");
    level.Load();
    EXPECT_GT(level.app().engine().errorCount(), 0);
    EXPECT_GT(level.game().CountLogs("\"GameView\""), 0);
}

} // namespace
