// The built sounds: every name of the sound table is there, lasts what it is played for, never
// clips, starts and ends silently, and the music loops without a jump.

#include "asset_paths.h"

#include "engine/audio/audio_clip.h"
#include "tools/synth/wav_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using assettest::Built;
using assettest::Manifest;

// Every sound the game plays by name.
const char* const kSoundTable[] = {"ui_countdown",  "ui_go",           "ui_player_climb", "ui_flip",
                                   "ui_stand",      "ui_monkey_climb", "vo_monkey_eat",   "vo_monkey_dizzy",
                                   "item_luckybox", "vo_player_death", "ui_hit",          "item_drop",
                                   "item_fly",      "vo_bird",         "ui_hair",         "ui_continue",
                                   "ui_button",     "ui_win",          "ui_lose",         "bgm01"};

const tools::SoundEntry* Find(const std::string& name) {
    for (const tools::SoundEntry& s : Manifest().sounds)
        if (s.name == name) return &s;
    return nullptr;
}

TEST(BuiltSounds, EveryNameOfTheSoundTableIsBuilt) {
    for (const char* name : kSoundTable) {
        const std::string path = std::string("Audio/") + name;
        EXPECT_NE(Find(path), nullptr) << path << " is missing from the manifest";
        const auto clip = engine::AudioClip::FromWav(Built(path, ".wav"), name);
        ASSERT_NE(clip, nullptr) << path << " was not built";
        EXPECT_EQ(clip->channels(), 1) << path;
        EXPECT_EQ(clip->frequency(), 44100) << path;
    }
}

TEST(BuiltSounds, LastWhatTheyArePlayedForAndNeverClip) {
    for (const tools::SoundEntry& s : Manifest().sounds) {
        const tools::WavData wav = tools::WavFile::Read(Built(s.name, ".wav"));
        const double seconds = double(wav.samples.size()) / wav.rate;
        EXPECT_GE(seconds, s.minLength) << s.name;
        EXPECT_LE(seconds, s.maxLength) << s.name;
        int peak = 0, run = 0, longestRun = 0;
        for (int16_t v : wav.samples) {
            peak = std::max(peak, std::abs(int(v)));
            run = std::abs(int(v)) >= 32700 ? run + 1 : 0;
            longestRun = std::max(longestRun, run);
        }
        EXPECT_LE(longestRun, 2) << s.name << " is pinned at full scale";
        EXPECT_GT(peak, 32767 / 5) << s.name << " is nearly silent";
        if (!s.loop) {
            // A one-shot that starts or stops away from zero clicks.
            EXPECT_LE(std::abs(int(wav.samples.front())), 330) << s.name << " starts with a click";
            EXPECT_LE(std::abs(int(wav.samples.back())), 330) << s.name << " ends with a click";
        }
    }
}

// The music plays on in a loop: its last sample must lead into its first as any two neighbours do.
TEST(BuiltSounds, MusicLoopsWithoutAJump) {
    for (const tools::SoundEntry& s : Manifest().sounds) {
        if (!s.loop) continue;
        const tools::WavData wav = tools::WavFile::Read(Built(s.name, ".wav"));
        const auto& x = wav.samples;
        ASSERT_GT(x.size(), 1000u);
        int biggestStep = 0, biggestBend = 0;
        for (size_t i = 2; i < x.size(); ++i) {
            biggestStep = std::max(biggestStep, std::abs(x[i] - x[i - 1]));
            biggestBend = std::max(biggestBend, std::abs(x[i] - 2 * x[i - 1] + x[i - 2]));
        }
        const size_t n = x.size();
        EXPECT_LE(std::abs(x[0] - x[n - 1]), biggestStep) << s.name << ": the loop point jumps";
        EXPECT_LE(std::abs(x[0] - 2 * x[n - 1] + x[n - 2]), biggestBend)
            << s.name << ": the slope breaks at the loop";
        EXPECT_LE(std::abs(x[1] - 2 * x[0] + x[n - 1]), biggestBend)
            << s.name << ": the slope breaks at the loop";
    }
}

} // namespace
