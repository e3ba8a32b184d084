// Resources by path: each kind from its file, cached, and a missing one is none, logged once.

#include "support.h"

#include "engine/audio/audio_clip.h"
#include "engine/object/template.h"
#include "engine/render/texture.h"

using engine::Resources;

namespace {

// Loads textures, clips and templates through Resources by path, without the Resources folder or
// the file extension. The tests write small files into a temporary asset folder first and then
// start a headless engine on it. They cover the cache, failed loads with their log lines, and the
// folder and platform reported by Application.
TEST(Resources, LoadsEachKindByItsPathAndCachesIt) {
    enginetest::TestAssets assets;
    assets.WritePng("Resources/ClimbSceneTextures/bg1_sky.png", 1080, 1000);
    assets.WriteWav("Resources/Audio/ui_go.wav", 0.5f);
    assets.WriteText("Resources/UI/GameView.json", R"({"name": "GameView"})");
    engine::HeadlessApp app(assets.Options());
    auto sky = Resources::Load<engine::Texture>("ClimbSceneTextures/bg1_sky");
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->width(), 1080);
    EXPECT_EQ(sky->height(), 1000);
    EXPECT_EQ(sky->name(), "bg1_sky");
    // Comparing shared pointers compares addresses, so this asks for the same object and not an
    // equal one.
    EXPECT_EQ(Resources::Load<engine::Texture>("ClimbSceneTextures/bg1_sky"), sky);
    auto go = Resources::Load<engine::AudioClip>("Audio/ui_go");
    ASSERT_TRUE(go);
    EXPECT_EQ(go->name(), "ui_go");
    EXPECT_NEAR(go->length(), 0.5f, 1e-3);
    auto view = Resources::Load<engine::Template>("UI/GameView");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->root()["name"], "GameView");

    Resources::UnloadAsset("ClimbSceneTextures/bg1_sky");
    // `sky` still holds the old texture, so a newly loaded one cannot end up at the same address.
    EXPECT_NE(Resources::Load<engine::Texture>("ClimbSceneTextures/bg1_sky"), sky);
}

TEST(Resources, MissingOrUnreadablePathIsNoneAndLoggedOnceForWhatItIs) {
    enginetest::TestAssets assets;
    assets.WriteText("Resources/Audio/broken.wav", "not a wav");
    // The hex escape ends before the P, which is no hex digit. The file starts like a PNG
    // signature but has no image behind it.
    assets.WriteText("Resources/Tex/corrupt.png", "\x89PNG but nothing after");
    engine::HeadlessApp app(assets.Options());
    enginetest::LogCapture log;
    // Three rounds, yet each failure may be logged once, so a failed path has to be remembered.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Resources::Load<engine::AudioClip>("Audio/nothing"));
        EXPECT_FALSE(Resources::Load<engine::AudioClip>("Audio/broken"));
        EXPECT_FALSE(Resources::Load<engine::Texture>("Tex/corrupt"));
    }
    EXPECT_FALSE(Resources::Load<engine::Texture>(""));
    EXPECT_EQ(log.Count("'Audio/nothing' not found"), 1);
    EXPECT_EQ(log.Count("'Audio/broken' is unreadable"), 1);
    EXPECT_EQ(log.Count("'Tex/corrupt' is unreadable: "), 1);
    EXPECT_EQ(log.Count("corrupt.png is not a valid png file"), 1);
    // The one line is for 'Audio/nothing'. The empty path gives none without such a line, and the
    // unreadable files are not called missing.
    EXPECT_EQ(log.Count("not found"), 1);
}

TEST(Resources, DataFolderHoldsTheDataTables) {
    enginetest::TestAssets assets;
    engine::HeadlessApp app(assets.Options());
    EXPECT_EQ(engine::Application::dataFolder(), assets.dir());
    EXPECT_EQ(engine::Application::platform(), engine::Application::Platform::Desktop);
}

} // namespace
