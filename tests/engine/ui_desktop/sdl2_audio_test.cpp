// Sound through SDL_mixer on SDL's silent "dummy" device, and the time-keeping fallback when no
// device can be opened.

#include "../support.h"
#include "engine/audio/audio_clip.h"
#include "engine/backend/sdl2/sdl2_audio.h"

#include <SDL.h>

#include <cstdlib>

namespace {

// Plays short generated WAV files and follows each voice by the number that Play returns, which is
// positive for a voice and 0 for a clip that cannot be read. Clip writes a file of the wanted
// length into the test's own asset folder and loads it back, so a test decides how long a voice
// lasts. Tests that need a device choose SDL's dummy driver before open(), because SDL looks at
// the variable when its audio starts.
class Sdl2AudioTest : public ::testing::Test {
protected:
    enginetest::TestAssets assets;
    std::shared_ptr<engine::AudioClip> Clip(const char* name, float seconds) {
        assets.WriteWav(std::string("Resources/Audio/") + name + ".wav", seconds);
        return engine::AudioClip::FromWav(assets.dir() / "Resources/Audio" / (std::string(name) + ".wav"),
                                          name);
    }
};

TEST_F(Sdl2AudioTest, VoicesPlayStopLoopAndPauseOnTheDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Sdl2Audio audio;
    ASSERT_TRUE(audio.open());
    const auto shortClip = Clip("ui_button", 0.05f);
    const auto music = Clip("bgm", 0.2f);
    const int shot = audio.Play(*shortClip, 1, false);
    const int loop = audio.Play(*music, 0.5f, true);
    ASSERT_GT(shot, 0);
    ASSERT_GT(loop, 0);
    EXPECT_NE(shot, loop);
    EXPECT_TRUE(audio.IsPlaying(loop));
    audio.SetPaused(true);
    EXPECT_TRUE(audio.IsPlaying(loop)) << "paused is not stopped";
    // A voice started during the pause still gets a valid number.
    const int whilePaused = audio.Play(*shortClip, 1, false);
    EXPECT_GT(whilePaused, 0);
    audio.SetPaused(false);
    // The device plays in real time: wait (generously) for the one-shots to end.
    for (int waited = 0; audio.IsPlaying(shot) && waited < 5000; waited += 10) SDL_Delay(10);
    EXPECT_FALSE(audio.IsPlaying(shot));
    EXPECT_TRUE(audio.IsPlaying(loop));
    audio.Stop(loop);
    EXPECT_FALSE(audio.IsPlaying(loop));
    audio.Stop(loop); // twice is harmless
}

TEST_F(Sdl2AudioTest, EveryChannelBusyGrowsThePool) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Sdl2Audio audio;
    ASSERT_TRUE(audio.open());
    // Two seconds is long enough for the first voice to be still playing when the last one has
    // been started and all are checked.
    const auto clip = Clip("ui_hair", 2);
    std::vector<int> voices;
    // Twice the first number of channels, so the second half of the voices finds none free and
    // must get new ones without cutting off the first half.
    for (int i = 0; i < engine::Sdl2Audio::kFirstChannels * 2; ++i)
        voices.push_back(audio.Play(*clip, 1, false));
    for (int v : voices) EXPECT_TRUE(audio.IsPlaying(v));
}

TEST_F(Sdl2AudioTest, AClipThatCannotBeReadStaysSilent) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Sdl2Audio audio;
    ASSERT_TRUE(audio.open());
    // Built directly and not through FromWav, so the missing file is first met when Play needs it.
    engine::AudioClip missing("gone", assets.dir() / "no.wav", 1, 8000, 1);
    enginetest::LogCapture logs;
    EXPECT_EQ(audio.Play(missing, 1, false), 0);
    EXPECT_EQ(audio.Play(missing, 1, false), 0);
    // Both calls return 0 but only one line is logged; a sound that is played often would
    // otherwise fill the log.
    EXPECT_EQ(logs.Count("no.wav"), 1) << "told once";
}

TEST_F(Sdl2AudioTest, WithoutADeviceVoicesKeepTime) {
    engine::Sdl2Audio audio(false);
    EXPECT_FALSE(audio.open());
    const auto music = Clip("bgm", 0.2f);
    // A looping voice has no end of its own, so it must count as playing until Stop is called,
    // even though nothing is heard.
    const int loop = audio.Play(*music, 1, true);
    EXPECT_GT(loop, 0);
    EXPECT_TRUE(audio.IsPlaying(loop));
    audio.Stop(loop);
    EXPECT_FALSE(audio.IsPlaying(loop));
}

} // namespace
