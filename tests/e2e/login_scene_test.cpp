// The login scene against the real pillarclimb-server: a fresh device, a stored record, a record the
// game cannot read or whose values it cannot use, a server that is down, refuses the key or fails
// once, and progress that the server has not seen yet. Every case ends with the device's data and
// the server's copy where a player expects them.

#include "tests/e2e/login_session.h"

#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/data/date_time.h"
#include "game/data/player_model.h"
#include "game/data/user_model.h"
#include "game/net/login_scene.h"
#include "game/net/net_work.h"
#include "game/world/game_manager.h"

#include "engine/device/device.h"
#include "engine/object/game_object.h"
#include "engine/object/scene_manager.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using e2etest::LoginSession;
using game::PlayerModel;

namespace {

// The path down to the dialog's Image object; a button's name is appended, as in kDialog +
// "btnCancel".
const std::string kDialog = "Canvas/UIFirst/NoNetPanel/Image/";

std::string Scene() {
    return engine::SceneManager::GetActiveSceneName();
}

// Counts the layer's children instead of looking one up by path, so that a second dialog stacked
// on the first would give 2 and fail the checks for exactly 1. It gives 0 while the layer does not
// exist, so it can be polled from the first frame.
int Dialogs() {
    int open = 0;
    if (engine::GameObject* layer = engine::GameObject::Find("Canvas/UIFirst"))
        for (const engine::Transform* page : layer->transform().children())
            open += page->gameObject()->name() == "NoNetPanel";
    return open;
}

// The login steps the server stored, in order.
std::vector<std::string> StoredSteps(LoginSession& s) {
    std::vector<std::string> steps;
    for (const auto& r : nlohmann::json::parse(s.server().Reports("loginStepLog")))
        steps.push_back(r["params"]["step"]);
    return steps;
}

// RunUntilUploaded waits for this same queue to become empty. An empty queue alone does not show
// that nothing was sent, which is why tests also count the "Report" events.
int UploadsQueued() {
    return static_cast<int>(game::NetWork::Instance().m_queues.m_ReportGameInfoData.size());
}

// No record is stored beforehand, so the server answers that it has none and the game starts from
// its defaults: one life and no bananas. No SDK script is set either, and the initialise time
// stays at "0.0".
TEST(LoginScene, AFreshDeviceUploadsDefaultsReportsTheStartAndOpensTheMenu) {
    LoginSession s;
    // Five minutes past the hour: the open-game step is due (its minutes part is 5).
    s.game().SetLocalTime(game::DateTime::FromLocal(2024, 5, 1, 12, 5, 0));
    s.StartLogin();
    ASSERT_TRUE(s.RunUntilMenu());
    EXPECT_EQ(s.game().CountEvents("StartTime"), 1);
    const auto times = s.game().LastPayload<game::StartupTimeArgs>("StartTime");
    EXPECT_EQ(times->initializeTime, "0.0");
    EXPECT_EQ(times->isInstallFacebook, 3);

    ASSERT_TRUE(s.RunUntilUploaded());
    const auto record = s.Record();
    ASSERT_TRUE(record) << "the defaults reached the server";
    EXPECT_EQ((*record)["LifeNum"], 1);
    EXPECT_EQ((*record)["BananaNum"], 0);
    // The record starts now, not in year 1.
    const auto created = game::DateTime::Parse((*record)["CrateTime"].get<std::string>());
    ASSERT_TRUE(created);
    // The tolerance is 0.1 hours, six minutes either way. A creation time left in year 1 would
    // miss it by some two thousand years.
    EXPECT_LT(std::abs(created->HoursSince(game::DateTime::Now())), 0.1) << (*record)["CrateTime"];

    // The first steps of the login reached the server, though sent in the scene's first frame.
    ASSERT_TRUE(s.RunUntil([&] { return StoredSteps(s).size() >= 2; }));
    const auto steps = StoredSteps(s);
    // Later steps may have been stored by now, so just the first two are compared. The wait above
    // has already seen at least two, which keeps begin() + 2 in range.
    EXPECT_EQ(std::vector<std::string>(steps.begin(), steps.begin() + 2),
              (std::vector<std::string>{"1", "2"}));
}

TEST(LoginScene, TheMusicStartsAtTheLoginAndRunsOnIntoTheMenu) {
    LoginSession s;
    s.StartLogin();
    ASSERT_TRUE(s.RunUntilMenu());
    // A condition that never holds turns RunUntil into a plain wait, so its result is ignored.
    // These 0.2 seconds give the menu time to start the music a second time, which the count would
    // then show as 2.
    s.RunUntil([] { return false; }, 0.2);
    const auto& sounds = s.game().sounds();
    const auto music = std::count_if(sounds.begin(), sounds.end(), [](const gametest::PlayedSound& p) {
        return p.music && p.name == "bgm01";
    });
    EXPECT_EQ(music, 1) << "started once, not again by the menu";
}

TEST(LoginScene, AStoredRecordIsAppliedAndNothingIsUploaded) {
    LoginSession s;
    s.PutRecord(R"({"BananaNum":5,"StoneNum":2,"LifeNum":3,"CrateTime":"2024-03-01 10:00:00"})");
    s.StartLogin();
    ASSERT_TRUE(s.RunUntilMenu());
    const PlayerModel& p = PlayerModel::Instance();
    EXPECT_EQ(p.BananaNum(), 5);
    EXPECT_EQ(p.StoneNum(), 2);
    EXPECT_EQ(p.LifeNum(), 3);
    EXPECT_EQ(game::UserModel::Instance().CrateTime().ToString(), "2024-03-01 10:00:00");
    // Both checks are needed: a finished upload would leave the queue empty but still count as an
    // event.
    EXPECT_EQ(s.game().CountEvents("Report"), 0);
    EXPECT_EQ(UploadsQueued(), 0);
}

// The three possible sources give different numbers: 9 is the server's record, 4 the device's data
// and 0 the default for a new player. Ending with 4 on both sides shows that the device's data
// won.
TEST(LoginScene, AnUnreadableRecordKeepsTheDevicesDataAndUploadsIt) {
    LoginSession s;
    s.PutRecord(R"({"DeviceId":"a small d","BananaNum":9})");
    PlayerModel::Instance().SetBananaNum(4);
    s.StartLogin();
    ASSERT_TRUE(s.RunUntilMenu());
    EXPECT_EQ(PlayerModel::Instance().BananaNum(), 4);
    EXPECT_EQ(s.game().CountEvents("Report"), 1);
    ASSERT_TRUE(s.RunUntilUploaded());
    const auto record = s.Record();
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["BananaNum"], 4);
    // rfind with position 0 gives 0 exactly when the text begins with "0001-", so this rejects a
    // creation time in year 1.
    EXPECT_NE((*record)["CrateTime"].get<std::string>().rfind("0001-", 0), 0u) << "a creation time of now";
}

// Negative counts become 0 and a life count below 1 becomes 1, while usable values in the same
// record are kept. In the first row -3 bananas become 0, but the 2 potatoes stay. Counts absent
// from a record come out as 0, as in the third row.
TEST(LoginScene, ValuesTheGameCannotUseAreSetRight) {
    struct Case {
        const char* info;
        int bananas, potatoes, stones, lives;
    } cases[] = {
        {R"({"BananaNum":-3,"PotatoNum":2,"StoneNum":-1,"LifeNum":0})", 0, 2, 0, 1},
        {R"({"BananaNum":7,"LifeNum":-5,"BananaUseNum":-2})", 7, 0, 0, 1},
        {R"({"LifeNum":2})", 0, 0, 0, 2},
    };
    for (const Case& c : cases) {
        // A session per case gives it a server and a folder of its own, so one row's record cannot
        // reach the next.
        LoginSession s;
        s.PutRecord(c.info);
        s.StartLogin();
        ASSERT_TRUE(s.RunUntilMenu()) << c.info;
        const PlayerModel& p = PlayerModel::Instance();
        EXPECT_EQ(p.BananaNum(), c.bananas) << c.info;
        EXPECT_EQ(p.PotatoNum(), c.potatoes) << c.info;
        EXPECT_EQ(p.StoneNum(), c.stones) << c.info;
        EXPECT_EQ(p.LifeNum(), c.lives) << c.info;
        EXPECT_GE(p.BananaUseNum(), 0) << c.info;
    }
}

TEST(LoginScene, AServerThatIsDownGetsTwoRepeatsThenTheDialogWhoseCancelTriesAgain) {
    LoginSession s;
    s.Control({{"down", "1"}});
    s.StartLogin();
    ASSERT_TRUE(s.RunUntil([] { return Dialogs() == 1; }));
    // The counter includes the first read: 1 + 2 repeats = 3.
    EXPECT_EQ(s.scene().getUserInfoRequetNum, 3) << "two silent repeats, then the dialog";
    s.RunUntil([] { return false; }, 0.3);
    EXPECT_EQ(Dialogs(), 1) << "nothing more until the player answers";

    // Cancelled while the server is still down: two seconds later the read fails again, and the
    // dialog is back at once.
    ASSERT_TRUE(engine::ClickUI(s.game().app(), kDialog + "btnCancel"));
    // Waiting for the fourth read first ties the dialog to that read; Dialogs() == 1 alone would
    // not tell which failure opened it. A counter of 4 also shows that no silent repeats follow a
    // cancel.
    ASSERT_TRUE(s.RunUntil([&] { return s.scene().getUserInfoRequetNum == 4; }));
    ASSERT_TRUE(s.RunUntil([] { return Dialogs() == 1; }));
    EXPECT_EQ(game::UserModel::Instance().ShowNotNetNum(), 2);
    EXPECT_EQ(Scene(), "Login");
    EXPECT_EQ(s.game().CountEvents("StartTime"), 0);

    // The test control still answers while the server plays down, otherwise Control would throw
    // here. The server has to be back before the click, or the next read could fail too and raise
    // the dialog count above 2.
    s.Control({{"down", "0"}});
    ASSERT_TRUE(engine::ClickUI(s.game().app(), kDialog + "btnCancel"));
    ASSERT_TRUE(s.RunUntilMenu());
    EXPECT_EQ(s.game().ParamValues("ReportNotNetNum"), std::vector<int>{2}) << "the dialogs, reported once";
    EXPECT_EQ(engine::Prefs::GetInt("m_ShowNotNetNum"), 0);
}

TEST(LoginScene, TheDialogsRetryReadsAgainAtOnce) {
    LoginSession s;
    s.PutRecord(R"({"BananaNum":3})");
    s.Control({{"down", "1"}});
    s.StartLogin();
    ASSERT_TRUE(s.RunUntil([] { return Dialogs() == 1; }));
    // The server comes back before the click because the retry reads without the pause that a
    // cancel has.
    s.Control({{"down", "0"}});
    ASSERT_TRUE(engine::ClickUI(s.game().app(), kDialog + "btnRetry"));
    ASSERT_TRUE(s.RunUntilMenu());
    EXPECT_EQ(PlayerModel::Instance().BananaNum(), 3);
}

// The replaced key reaches the game's configuration alone. PutRecord and Record sign with the
// server's own key, so they keep working while the game's requests are refused. The server's 1 and
// the device's 6 differ, so a copy in either direction would show.
TEST(LoginScene, AWrongKeyWipesNothingAndUploadsNothing) {
    LoginSession s(
        {std::pair<std::string, std::string>{R"(key = "pc-dev!Test1")", R"(key = "pc-dev!Wrong")"}});
    s.PutRecord(R"({"BananaNum":1})");
    PlayerModel::Instance().SetBananaNum(6);
    PlayerModel::Instance().SetLifeNum(2);
    s.StartLogin();
    ASSERT_TRUE(s.RunUntil([] { return Dialogs() == 1; }));
    // Leaves time for a late wipe or upload to show before the checks.
    s.RunUntil([] { return false; }, 0.3);
    EXPECT_EQ(PlayerModel::Instance().BananaNum(), 6);
    EXPECT_EQ(PlayerModel::Instance().LifeNum(), 2);
    // The stored preference is checked beside the model, since a wipe there would surface only
    // after a restart.
    EXPECT_EQ(engine::Prefs::GetInt("m_BananaNum"), 6);
    EXPECT_EQ(s.game().CountEvents("Report"), 0);
    EXPECT_EQ(UploadsQueued(), 0);
    EXPECT_EQ((*s.Record())["BananaNum"], 1) << "the server's copy as it was";
    EXPECT_EQ(Scene(), "Login");
}

TEST(LoginScene, AServerFaultIsTriedAgainAndWipesNothing) {
    LoginSession s;
    s.PutRecord(R"({"BananaNum":5})");
    // Makes one request to the record's read path fail, so the game's next attempt gets the stored
    // record. With 5 bananas and no "Report" event, the fault was not taken for a missing record.
    s.Control({{"fail_path", "/Api/GeneralClientServer/getPlayerInfo"},
               {"fail_next", "1"},
               {"fail_with", "fault"}});
    s.StartLogin();
    ASSERT_TRUE(s.RunUntilMenu());
    EXPECT_EQ(s.game().CountLogs("could not be read"), 1) << "one failure, then the record";
    EXPECT_EQ(PlayerModel::Instance().BananaNum(), 5);
    EXPECT_EQ(s.game().CountEvents("Report"), 0);
}

// The counterpart of the fault and wrong-key cases: here the server does answer, and says that it
// has no record. The device's 8 bananas then give way to the defaults, which are uploaded once.
TEST(LoginScene, OnlyTheServersNoRecordAnswerStartsThePlayerAfresh) {
    LoginSession s;
    PlayerModel::Instance().SetBananaNum(8);
    s.StartLogin();
    ASSERT_TRUE(s.RunUntilMenu());
    EXPECT_EQ(PlayerModel::Instance().BananaNum(), 0) << "a new player on this server";
    EXPECT_EQ(PlayerModel::Instance().LifeNum(), 1);
    EXPECT_EQ(s.game().CountEvents("Report"), 1);
}

// Progress made while the server was down waits in the upload queue (kept across restarts). The
// next login must not take the server's older copy for the player's state, however the read and
// the upload meet at the server.
TEST(LoginScene, ProgressTheServerHasNotSeenIsKeptOnTheDeviceAndReachesTheServer) {
    LoginSession s;
    s.PutRecord(R"({"BananaNum":1,"StoneNum":1})");
    s.StartLogin();
    ASSERT_TRUE(s.RunUntilMenu());
    int bananas = PlayerModel::Instance().BananaNum();
    ASSERT_EQ(bananas, 1);
    // The added bananas cycle through 1, 2, 3 and the server's delay through 0, 5, 10, 15 ms. The
    // pairs repeat after 12 rounds, so 20 rounds meet all of them.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        s.Control({{"down", "1"}});
        PlayerModel::Instance().AddBanana(1 + round % 3);
        bananas = PlayerModel::Instance().BananaNum();
        game::GameManager::Instance().Report();
        s.RunUntil([] { return false; }, 0.05); // the upload fails and stays queued
        // Exactly one, because the previous round ended by waiting for an empty queue.
        ASSERT_EQ(UploadsQueued(), 1);

        // The restart happens while the server is still down. Were it up earlier, the queued
        // record might be delivered before the login and the race under test would not arise.
        s.Restart();
        s.Control({{"down", "0"}, {"delay_ms", std::to_string(round % 4 * 5)}});
        s.StartLogin();
        ASSERT_TRUE(s.RunUntilMenu());
        EXPECT_EQ(PlayerModel::Instance().BananaNum(), bananas);
        // The rounds never change the stones, so a loss here would mean that the record was
        // replaced as a whole.
        EXPECT_EQ(PlayerModel::Instance().StoneNum(), 1);
        EXPECT_EQ(engine::Prefs::GetInt("m_BananaNum"), bananas);
        ASSERT_TRUE(s.RunUntilUploaded());
        EXPECT_EQ((*s.Record())["BananaNum"], bananas);
    }
}

TEST(LoginScene, WithTheTermsToggleOffTheBarFillsButTheSceneStaysUntilItIsOn) {
    LoginSession s;
    s.StartLogin();
    ASSERT_TRUE(engine::ClickUI(s.game().app(), "Canvas/Terms/tog"));
    EXPECT_FALSE(s.scene().toGame);
    EXPECT_TRUE(engine::GameObject::Find("Canvas/txt")->activeSelf()) << "the notice shows";
    s.RunUntil([] { return false; }, 0.5);
    ASSERT_TRUE(s.RunUntil([&] { return s.scene().timer >= 1; }));
    // The bar is full from here on; the extra frames would let the scene change if the toggle did
    // not hold it back.
    s.RunUntil([] { return false; }, 0.2);
    EXPECT_EQ(Scene(), "Login");
    EXPECT_EQ(s.game().CountEvents("StartTime"), 0);

    ASSERT_TRUE(engine::ClickUI(s.game().app(), "Canvas/Terms/tog"));
    EXPECT_FALSE(engine::GameObject::Find("Canvas/txt")->activeSelf());
    ASSERT_TRUE(s.RunUntilMenu());
}

TEST(LoginScene, WithoutANetworkTheFullBarWaitsUntilTheNetworkIsBack) {
    LoginSession s;
    s.StartLogin();
    // The network goes away only once the scene may load, so the login itself gets that far
    // undisturbed and just the change to the menu is held back. The server keeps running; what
    // changes is the reachability the backend reports.
    ASSERT_TRUE(s.RunUntil([&] { return s.scene().canLoad; }));
    s.game().app().backend().SetReachability(engine::NetworkReachability::NotReachable);
    s.RunUntil([] { return false; }, 0.5);
    EXPECT_EQ(Scene(), "Login");
    s.game().app().backend().SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(s.RunUntilMenu());
}

TEST(LoginScene, TheSixthTapOnTheLogoShowsTheUserAndTheDevice) {
    LoginSession s;
    s.StartLogin();
    ASSERT_TRUE(engine::ClickUI(s.game().app(), "Canvas/Terms/tog")); // stay in the scene
    // This pointer is used across all six taps and is valid only while the login scene lives. With
    // the toggle off, the full bar cannot replace the scene in between.
    const auto* info = engine::GameObject::Find("Canvas/txtInfo")->GetComponent<engine::Text>();
    for (int tap = 1; tap <= 5; ++tap) ASSERT_TRUE(engine::ClickUI(s.game().app(), "Canvas/Logo"));
    EXPECT_EQ(info->text, "");
    ASSERT_TRUE(engine::ClickUI(s.game().app(), "Canvas/Logo"));
    EXPECT_EQ(info->text,
              std::string(LoginSession::kUser) + "\n" + engine::SystemInfo::deviceUniqueIdentifier());
}

} // namespace
