// Audio sources: one-shots and looping clips, how long they play, stopping, the sound hook.

#include "support.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::Resources;

namespace {

// The fixture writes a short and a longer sound file, puts an AudioSource on an object and
// collects the name of each sound the engine reports. The tests start a clip, step the app and
// compare the playing flag with the clip's length. The last test does the same for a particle
// burst, with an app of its own.
class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        assets.WriteWav("Resources/Audio/ui_hit.wav", 0.3f);
        assets.WriteWav("Resources/Audio/bgm01.wav", 2.0f);
        app = std::make_unique<engine::HeadlessApp>(assets.Options());
        // The music flag becomes part of the text, so the list tells a clip started by Play from a
        // one-shot.
        app->engine().onSoundPlayed.push_back(
            [this](const AudioClip& c, bool music) { played.push_back(c.name() + (music ? " (music)" : "")); });
        app->Step();
        source = engine::GameObject::Create("speaker")->AddComponent<AudioSource>();
    }
    enginetest::TestAssets assets;
    std::unique_ptr<engine::HeadlessApp> app;
    AudioSource* source = nullptr;
    std::vector<std::string> played;
};

TEST_F(Audio, OneShotPlaysForTheLengthOfItsClip) {
    source->PlayOneShot(Resources::Load<AudioClip>("Audio/ui_hit"));
    EXPECT_TRUE(source->isPlaying());
    app->RunFor(0.25);
    EXPECT_TRUE(source->isPlaying());
    // 0.25 s lies inside the 0.3 s clip, and 0.35 s in all lies past its end.
    app->RunFor(0.1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(played, (std::vector<std::string>{"ui_hit"}));
}

TEST_F(Audio, LoopingClipPlaysUntilStopped) {
    source->clip = Resources::Load<AudioClip>("Audio/bgm01");
    source->loop = true;
    source->Play();
    // 5 s is two and a half lengths of the 2 s clip, so it still plays only because it loops. The
    // single entry below shows that the repeats are not reported again.
    app->RunFor(5);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(played, (std::vector<std::string>{"bgm01 (music)"}));
}

TEST_F(Audio, DisablingTheSourceStopsEverything) {
    source->PlayOneShot(Resources::Load<AudioClip>("Audio/ui_hit"));
    source->gameObject()->SetActive(false);
    // Holds at once, without a frame in between.
    EXPECT_FALSE(source->isPlaying());
}

TEST(Particles, BurstFliesFadesAndEnds) {
    enginetest::TestAssets assets;
    engine::HeadlessApp app(assets.Options());
    app.Step();
    auto* ps = engine::GameObject::Create("hit")->AddComponent<engine::ParticleSystem>();
    ps->transform()->SetPosition({0, 3, 0});
    ps->Play();
    // Play releases the whole burst itself, before the next frame.
    ASSERT_EQ(ps->particles().size(), static_cast<size_t>(ps->burstCount));
    app.RunFor(0.1);
    EXPECT_TRUE(ps->isPlaying());
    for (const auto& p : ps->particles()) EXPECT_LT(ps->ColorAt(p).a, 1.0f);
    app.RunFor(ps->lifetime + 0.1);
    EXPECT_FALSE(ps->isPlaying());
}

} // namespace
