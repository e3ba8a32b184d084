// The menu scene and the whole loop of the game: the network component it makes, the music with
// its stored switch, the on-screen debug log in every scene, and menu, game, result, menu again,
// with the progress there at the next start.

#include "tests/game/support/menu_fixture.h"
#include "tests/game/support/page_support.h"

#include "game/actors/sound_manager.h"
#include "game/core/event_args.h"
#include "game/data/level_model.h"
#include "game/net/logw.h"
#include "game/net/net_work.h"
#include "game/ui/menu_view.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/object/game_object.h"
#include "engine/object/scene_manager.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/toggle.h"

#include <gtest/gtest.h>

#include <algorithm>

using game::LoginType;
using gametest::MenuFixture;
using gametest::Shown;

namespace {

// Walks through the menu and game scenes by pressing buttons and checks the music, the stored
// switches, the debug log and the level progress. Press gives each click 0.15 s to take effect,
// and PlayFromTheMenu builds on it to reach the game scene. MusicStarts counts the starts of bgm01
// recorded so far while MusicPlays looks at the audio source now, so together they tell music that
// ran on from music started anew. Restart shows what survives in storage.
constexpr double kClick = 0.15;

std::string Scene() {
    return engine::SceneManager::GetActiveSceneName();
}

void Press(MenuFixture& menu, const std::string& button) {
    ASSERT_TRUE(menu.Click(button)) << button;
    menu.RunFor(kClick);
}

// Play, decline the gift when it is offered, and wait for the game scene.
void PlayFromTheMenu(MenuFixture& menu) {
    Press(menu, "menu/btnPlay");
    // The gift isn't there on every visit, so its absence is no failure. If it is shown, its
    // closing button is pressed only after the delay.
    if (Shown("MenuView/imgProp")) {
        menu.RunFor(game::MenuView::kNoThankDelay);
        Press(menu, "imgProp/Panel/btnCloseReward");
    }
    ASSERT_EQ(Scene(), "GameScene");
}

int MusicStarts(MenuFixture& menu) {
    const auto& sounds = menu.game().sounds();
    return static_cast<int>(std::count_if(sounds.begin(), sounds.end(), [](const gametest::PlayedSound& s) {
        return s.music && s.name == "bgm01";
    }));
}

bool MusicPlays() {
    const engine::AudioSource* music = game::SoundManager::Instance().musicAudioCSource();
    // Source and clip are both checked before use, so a silent game gives false instead of a null
    // access.
    return music && music->clip && music->clip->name() == "bgm01" && music->isPlaying();
}

TEST(MenuScene, MakesTheNetworkComponentThatQueuesTheReports) {
    MenuFixture menu;
    ASSERT_TRUE(game::NetWork::HasInstance());
    const game::NetWork& net = game::NetWork::Instance();
    // An ASSERT, since the first element is read right after it.
    ASSERT_FALSE(net.m_queues.m_ReportLoginArgs.empty());
    // The login step's parameter text, made when "LOGIN" 4 (the first hero shown) was sent.
    EXPECT_NE(net.m_queues.m_ReportLoginArgs[0].data.find("&step=4&"), std::string::npos)
        << net.m_queues.m_ReportLoginArgs[0].data;
    // rfind with position 0 looks only at the start of the text, so this tests for a prefix.
    EXPECT_EQ(net._url_login.rfind("http://127.0.0.1:1/", 0), 0u) << "the configured server";
}

TEST(MenuScene, TheMusicStartsInTheMenuAndRunsOnIntoTheGame) {
    MenuFixture menu;
    EXPECT_TRUE(MusicPlays());
    EXPECT_EQ(MusicStarts(menu), 1);
    PlayFromTheMenu(menu);
    menu.RunFor(1);
    EXPECT_TRUE(MusicPlays());
    EXPECT_EQ(MusicStarts(menu), 1) << "not started again";
}

TEST(MenuScene, TheStoredMusicSwitchKeepsItSilent) {
    // Opened by hand, because the switch has to be stored before the menu starts and reads it.
    MenuFixture menu({.open = false});
    engine::Prefs::SetString("MUSIC", "false");
    menu.Open();
    EXPECT_FALSE(MusicPlays());
    EXPECT_EQ(MusicStarts(menu), 0);
    EXPECT_FALSE(
        gametest::PageObject(gametest::kMenu + "menu/tglMusic").GetComponent<engine::Toggle>()->isOn());
    // The game scene must respect the switch as well, so the count stays at zero after the change
    // of scene.
    PlayFromTheMenu(menu);
    EXPECT_EQ(MusicStarts(menu), 0);
}

TEST(MenuScene, TheSwitchesTurnMusicAndSoundOffAndOnAndKeepThem) {
    MenuFixture menu;
    Press(menu, "menu/tglMusic");
    EXPECT_FALSE(MusicPlays());
    EXPECT_EQ(engine::Prefs::GetString("MUSIC"), "false");
    Press(menu, "menu/tglMusic");
    EXPECT_TRUE(MusicPlays());
    EXPECT_EQ(engine::Prefs::GetString("MUSIC"), "true");

    Press(menu, "menu/tglSound");
    EXPECT_EQ(engine::Prefs::GetString("SOUND"), "false");
    // Counted after the switch was pressed, so that only a sound of the next button could change
    // it.
    const size_t sounds = menu.game().sounds().size();
    Press(menu, "menu/btnLastHero");
    EXPECT_EQ(menu.game().sounds().size(), sounds) << "no button sound";
    // The settings must come back from storage: sound was left off, music was turned on again.
    menu.game().Restart();
    EXPECT_FALSE(game::SoundManager::Instance().Sound());
    EXPECT_TRUE(game::SoundManager::Instance().Music());
}

TEST(EveryScene, ShowsTheOnScreenLogAndTheFrameRate) {
    for (const char* scene : {"MainMenu", "GameScene"}) {
        MenuFixture menu({.open = false});
        // The flag is static and outlives a scene, so without this reset the second scene would
        // pass because of the first.
        game::Logw::SetEnabled(false);
        menu.app().LoadScene(scene);
        menu.RunFor(1);
        const game::Logw* logw = nullptr;
        engine::World::Current().ForEachObject([&](engine::GameObject* obj) {
            // Components that haven't started are passed over, as starting is what turns the log
            // on.
            if (auto* l = obj->GetComponent<game::Logw>(); l && l->started()) logw = l;
        });
        ASSERT_NE(logw, nullptr) << scene;
        EXPECT_GT(logw->m_FPS, 0) << scene;
        EXPECT_TRUE(game::Logw::IsEnabled()) << scene;
    }
}

TEST(TheWholeLoop, MenuGameResultMenuAndTheProgressIsThereAtTheNextStart) {
    MenuFixture menu;
    PlayFromTheMenu(menu);
    menu.RunFor(4.2);
    gametest::WinRun(menu.level());
    menu.app().Step();
    ASSERT_TRUE(Shown("OverView"));
    ASSERT_TRUE(menu.Click("Canvas/UIActive/OverView/btnMenu"));
    menu.app().Step();
    ASSERT_EQ(Scene(), "MainMenu");
    // Winning level 1 makes level 2 the current one.
    EXPECT_EQ(game::LevelModel::Instance().CurrentLevel().ID(), 2);
    ASSERT_TRUE(Shown("MenuView/menu"));

    // A new visit to the menu offers the gift again; the second game plays level 2.
    Press(menu, "menu/btnPlay");
    EXPECT_TRUE(Shown("MenuView/imgProp"));
    menu.RunFor(game::MenuView::kNoThankDelay);
    Press(menu, "imgProp/Panel/btnCloseReward");
    ASSERT_EQ(Scene(), "GameScene");
    EXPECT_EQ(menu.game().LastPayload<game::LevelArgs>("PlayLevel")->levelid, 2);

    // The event log is read from this position later, so the logins of the first start don't
    // count.
    const size_t before = menu.game().events().size();
    menu.game().Restart();
    menu.app().LoadScene("MainMenu");
    // After the restart the models have to read this from storage. Element 0 of the list is level
    // 1, the one that was won.
    EXPECT_EQ(game::LevelModel::Instance().CurrentLevel().ID(), 2);
    EXPECT_TRUE(game::LevelModel::Instance().LevelList()[0].Complete());
    EXPECT_TRUE(gametest::Logins(menu.game(), before).empty()) << "a returning player";
}

} // namespace
