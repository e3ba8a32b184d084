// Sound: the pool of effect sources, the music, the two stored switches, missing sounds, and the
// resource cache.

#include "tests/game/support/game_app.h"

#include "game/actors/res_manager.h"
#include "game/actors/sound_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>

using engine::Prefs;
using game::ResManager;
using game::SoundManager;
using gametest::GameApp;

namespace {

// Each test gets a fresh GameApp and five silent clips of known length: half a second for
// ui_button and ui_hit, one second for ui_go, and 30 s for the music. The tests' timing rests on
// these lengths. The files are written before a test first asks for the SoundManager.
class Sound : public ::testing::Test {
protected:
    void SetUp() override {
        game.WriteWav("Resources/Audio/ui_button.wav", 0.5f);
        game.WriteWav("Resources/Audio/ui_hit.wav", 0.5f);
        game.WriteWav("Resources/Audio/ui_go.wav", 1.0f);
        game.WriteWav("Resources/Audio/bgm01.wav", 30.0f);
        game.WriteWav("Resources/Audio/bgm02.wav", 30.0f);
    }
    // The private mirror is required: WriteWav throws without it, and with it the clips never
    // reach the build tree.
    GameApp game{{.privateAssets = true}};
};

// Nothing has been played or stored yet, so this is the state right after the first Instance(): an
// empty effect pool, a silent looping music source, and both switches on because no preference
// exists.
TEST_F(Sound, TheManagerLivesOnItsOwnObjectWithTheMusicSource) {
    SoundManager& sounds = SoundManager::Instance();
    EXPECT_EQ(sounds.gameObject()->name(), "SoundManager");
    const engine::AudioSource* bgm = sounds.musicAudioCSource();
    ASSERT_NE(bgm, nullptr);
    EXPECT_EQ(bgm->gameObject(), sounds.gameObject());
    EXPECT_TRUE(bgm->loop);
    EXPECT_FALSE(bgm->playOnAwake);
    EXPECT_FLOAT_EQ(bgm->volume, 0.75f);
    EXPECT_FALSE(bgm->isPlaying());
    EXPECT_TRUE(sounds.soundAudioSourcePool().empty());
    EXPECT_TRUE(sounds.Sound());
    EXPECT_TRUE(sounds.Music());
}

// The pool grows only when no source is free. After 0.6 s both half-second clips are over, so
// ui_go takes source 0 and ui_button source 1. The following ui_hit comes in the same frame, finds
// both busy and adds a third.
TEST_F(Sound, EffectsAtTheSameTimeGetTheirOwnSourcesAndFreeOnesAreReused) {
    SoundManager& sounds = SoundManager::Instance();
    sounds.PlayAudio("ui_button");
    sounds.PlayAudio("ui_hit");
    // A reference, not a copy, so the later size checks see the pool grow.
    const auto& pool = sounds.soundAudioSourcePool();
    ASSERT_EQ(pool.size(), 2u);
    for (const auto& source : pool) {
        EXPECT_EQ(source->gameObject()->name(), "Sound_");
        EXPECT_EQ(source->transform()->parent(), &sounds.gameObject()->transform());
    }
    game->RunFor(0.6); // both have ended
    sounds.PlayAudio("ui_go");
    EXPECT_EQ(pool.size(), 2u);
    EXPECT_TRUE(pool[0]->isPlaying()) << "the first free source plays it";
    EXPECT_FALSE(pool[1]->isPlaying());
    sounds.PlayAudio("ui_button"); // the second is free too
    EXPECT_EQ(pool.size(), 2u);
    sounds.PlayAudio("ui_hit"); // both busy now
    EXPECT_EQ(pool.size(), 3u);
    EXPECT_EQ(game.SoundNames(),
              (std::vector<std::string>{"ui_button", "ui_hit", "ui_go", "ui_button", "ui_hit"}));
}

// The new scene contains neither the manager nor its sources, so they can only be there afterwards
// if the load leaves them alone.
TEST_F(Sound, ThePoolAndTheMusicSurviveSceneLoads) {
    game.WriteAsset("Scenes/Menu.json", R"({"objects": [{"name": "MenuScene"}]})");
    SoundManager& sounds = SoundManager::Instance();
    sounds.PlayBGM("bgm01");
    sounds.PlayAudio("ui_go");
    game->LoadScene("Menu");
    EXPECT_EQ(&SoundManager::Instance(), &sounds);
    ASSERT_EQ(sounds.soundAudioSourcePool().size(), 1u);
    EXPECT_TRUE(sounds.soundAudioSourcePool()[0]);
    EXPECT_TRUE(sounds.musicAudioCSource()->isPlaying());
}

// PlayBGM compares with the music that is already on: a second "bgm01" starts nothing, while
// another name replaces it. StopBGM also clears the clip, and this is why "bgm02" counts as new
// afterwards and starts again.
TEST_F(Sound, TheSameMusicIsNotRestartedButAfterStopItStartsAgain) {
    SoundManager& sounds = SoundManager::Instance();
    sounds.PlayBGM("bgm01");
    sounds.PlayBGM("bgm01");
    EXPECT_EQ(game.sounds().size(), 1u);
    ASSERT_TRUE(game.sounds()[0].music);
    sounds.PlayBGM("bgm02");
    EXPECT_EQ(game.SoundNames(), (std::vector<std::string>{"bgm01", "bgm02"}));
    sounds.StopBGM();
    EXPECT_FALSE(sounds.musicAudioCSource()->isPlaying());
    EXPECT_EQ(sounds.musicAudioCSource()->clip, nullptr);
    sounds.PlayBGM("bgm02");
    EXPECT_EQ(game.SoundNames(), (std::vector<std::string>{"bgm01", "bgm02", "bgm02"}));
    EXPECT_TRUE(sounds.musicAudioCSource()->isPlaying());
}

// The effects switch is checked before anything else in PlayAudio: no clip is loaded, and a
// missing one is not even logged. The music has its own switch and is not affected.
TEST_F(Sound, WithEffectsSwitchedOffNothingPlaysAndStopAllDoesNothing) {
    SoundManager& sounds = SoundManager::Instance();
    // Started while effects are still on, so that StopAllAudio below has a playing source it must
    // leave alone.
    sounds.PlayAudio("ui_go"); // a source that is playing
    sounds.SetSound(false);
    EXPECT_EQ(Prefs::GetString("SOUND"), "false");
    sounds.PlayAudio("ui_button");
    sounds.PlayAudio("no_such_sound");
    sounds.StopAllAudio();
    EXPECT_TRUE(sounds.soundAudioSourcePool()[0]->isPlaying())
        << "StopAllAudio does nothing with effects off";
    sounds.PlayBGM("bgm01");
    EXPECT_EQ(game.SoundNames(), (std::vector<std::string>{"ui_go", "bgm01"})) << "music still plays";
    EXPECT_FALSE(ResManager::Instance().IsCached("Audio/ui_button")) << "nothing is loaded while off";
    EXPECT_EQ(game.CountLogs("路径存在错误"), 0);
}

TEST_F(Sound, StopAllAudioStopsEveryEffectButNotTheMusic) {
    SoundManager& sounds = SoundManager::Instance();
    sounds.PlayBGM("bgm01");
    sounds.PlayAudio("ui_go");
    sounds.PlayAudio("ui_hit");
    sounds.StopAllAudio();
    for (const auto& source : sounds.soundAudioSourcePool()) EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(sounds.musicAudioCSource()->isPlaying());
}

// Restart keeps the preferences but drops the singletons, so the second manager can know the
// switches only from storage. Instance() is called anew each time because a reference from before
// the restart would dangle.
TEST_F(Sound, TheSwitchesAreStoredAndReadWhenTheManagerIsMade) {
    SoundManager::Instance().SetSound(false);
    SoundManager::Instance().SetMusic(false);
    EXPECT_EQ(Prefs::GetString("MUSIC"), "false");
    game.Restart();
    EXPECT_FALSE(SoundManager::Instance().Sound());
    EXPECT_FALSE(SoundManager::Instance().Music());
    SoundManager::Instance().PlayBGM("bgm01");
    SoundManager::Instance().PlayAudio("ui_go");
    EXPECT_TRUE(game.sounds().empty());
}

// Switching off has the same effect as StopBGM, clip included. With the clip gone, switching on
// has nothing to resume.
TEST_F(Sound, SwitchingMusicOffStopsItAndOnAgainDoesNotRestartIt) {
    SoundManager& sounds = SoundManager::Instance();
    sounds.PlayBGM("bgm01");
    sounds.SetMusic(false);
    EXPECT_FALSE(sounds.musicAudioCSource()->isPlaying());
    EXPECT_EQ(sounds.musicAudioCSource()->clip, nullptr);
    sounds.SetMusic(true);
    EXPECT_FALSE(sounds.musicAudioCSource()->isPlaying()) << "the caller starts the music again";
    EXPECT_EQ(Prefs::GetString("MUSIC"), "true");
}

// Neither the text "off" nor an integer is a readable switch value. Each falls back to on and
// leaves one log line naming its key. Both are stored before the first Instance(), because the
// manager reads them when it is made.
TEST_F(Sound, ASwitchStoredAsSomethingElseCountsAsOn) {
    Prefs::SetString("SOUND", "off");
    Prefs::SetInt("MUSIC", 0);
    EXPECT_TRUE(SoundManager::Instance().Sound());
    EXPECT_TRUE(SoundManager::Instance().Music());
    EXPECT_EQ(game.CountLogs("'SOUND'"), 1);
    EXPECT_EQ(game.CountLogs("'MUSIC'"), 1);
}

// The failed load stays in the cache as an entry without an asset. The second call hits that entry
// and must still log, and no source may be added to the pool for a clip that is not there.
TEST_F(Sound, AMissingEffectLogsItsPathOnEveryCallAndPlaysNothing) {
    SoundManager& sounds = SoundManager::Instance();
    sounds.PlayAudio("ui_missing");
    sounds.PlayAudio("ui_missing");
    EXPECT_EQ(game.CountLogs("Audio/ui_missing路径存在错误"), 2);
    EXPECT_TRUE(sounds.soundAudioSourcePool().empty());
    EXPECT_TRUE(game.sounds().empty());
    EXPECT_TRUE(ResManager::Instance().IsCached("Audio/ui_missing")) << "the failed load is cached";
}

// The clip is looked up before the running music is touched, so a wrong name leaves bgm01 playing
// instead of silence.
TEST_F(Sound, MissingMusicLogsAndPlaysOnWhatWasThere) {
    SoundManager& sounds = SoundManager::Instance();
    sounds.PlayBGM("bgm_missing");
    EXPECT_EQ(game.CountLogs("路径存在错误"), 1);
    EXPECT_FALSE(sounds.musicAudioCSource()->isPlaying());
    sounds.PlayBGM("bgm01");
    sounds.PlayBGM("bgm_missing");
    EXPECT_EQ(game.CountLogs("路径存在错误"), 2);
    EXPECT_EQ(sounds.musicAudioCSource()->clip->name(), "bgm01");
    EXPECT_TRUE(sounds.musicAudioCSource()->isPlaying());
}

// --- the resource cache ---

TEST_F(Sound, EachClipIsLoadedOnceAndKeptInLoadOrder) {
    ResManager& res = ResManager::Instance();
    auto first = res.LoadResource<engine::AudioClip>("Audio/ui_go");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(res.LoadResource<engine::AudioClip>("Audio/ui_go"), first);
    // An empty path gives null and leaves no entry, as the list below shows.
    EXPECT_EQ(res.LoadResource<engine::AudioClip>(""), nullptr);
    res.LoadResource<engine::AudioClip>("Audio/ui_hit");
    EXPECT_EQ(res.listName(), (std::vector<std::string>{"Audio/ui_go", "Audio/ui_hit"}));
    res.UnloadResource("Audio/ui_go");
    // Unloading a path that was never loaded changes nothing.
    res.UnloadResource("Audio/never_loaded");
    EXPECT_EQ(res.listName(), (std::vector<std::string>{"Audio/ui_hit"}));
    EXPECT_FALSE(res.IsCached("Audio/ui_go"));
    auto reloaded = res.LoadResource<engine::AudioClip>("Audio/ui_go");
    EXPECT_NE(reloaded, first) << "released by the engine too, so loaded afresh";
}

// The fixture writes no files with these names, but failed loads take up entries just like real
// ones. 53 entries stand until the hit on name52, which drops name0, name1 and name2 to get back
// to the bound of 50, leaving name3 in front.
TEST_F(Sound, TheCacheIsTrimmedToItsBoundOnTheNextHit) {
    ResManager& res = ResManager::Instance();
    for (int i = 0; i < 20; ++i) res.LoadResource<engine::AudioClip>("Audio/name" + std::to_string(i));
    EXPECT_EQ(res.listName().size(), 20u);
    for (int i = 20; i < 53; ++i) res.LoadResource<engine::AudioClip>("Audio/name" + std::to_string(i));
    EXPECT_EQ(res.listName().size(), 53u) << "new loads do not trim";
    res.LoadResource<engine::AudioClip>("Audio/name52"); // a hit trims the oldest three
    ASSERT_EQ(res.listName().size(), ResManager::kBound);
    EXPECT_EQ(res.listName().front(), "Audio/name3");
    EXPECT_FALSE(res.IsCached("Audio/name0"));
    EXPECT_TRUE(res.IsCached("Audio/name52"));
}

// ui_go and 50 further names make 51 entries, one over the bound. The hit on ui_go does not move
// it to the back, so the trimming removes that very entry. The asset has to be taken out before
// the trim, or the caller would get nothing.
TEST_F(Sound, AHitOnTheOldestEntryStillReturnsItsAsset) {
    ResManager& res = ResManager::Instance();
    auto go = res.LoadResource<engine::AudioClip>("Audio/ui_go");
    for (int i = 0; i < 50; ++i) res.LoadResource<engine::AudioClip>("Audio/name" + std::to_string(i));
    EXPECT_EQ(res.LoadResource<engine::AudioClip>("Audio/ui_go"), go);
    EXPECT_FALSE(res.IsCached("Audio/ui_go")) << "trimmed as the oldest";
}

} // namespace
