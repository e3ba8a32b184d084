// A run that cannot load what it needs says so: the runner exits with 1 and a message naming the
// file, instead of running an empty scene; the desktop game shows that message in its window.

#include "sim_support.h"

#include "tests/support/test_files.h"

#include "app/load_error_screen.h"
#include "engine/backend/headless/headless_app.h"
#include "engine/ui/debug_overlay.h"
#include "engine/ui/recording_debug_gui.h"
#include "game/core/singleton.h"
#include "game/game_types.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using simtest::Sim;

namespace {

// The built assets with one file replaced.
class BrokenAssets {
public:
    // mkdtemp replaces the X's in the string itself, so the pattern holds the folder's real name
    // afterwards. Each object has its own folder, so the built assets stay whole for other tests.
    BrokenAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pillar-broken-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_dir = pattern;
        testfiles::MirrorFolder(engine::HeadlessApp::DefaultAssetsDir(), m_dir);
    }
    ~BrokenAssets() { std::filesystem::remove_all(m_dir); }
    std::string dir() const { return m_dir.string(); }

    // The path is relative to the assets folder; the text becomes the file's whole content.
    void Write(const std::string& relative, const std::string& text) {
        testfiles::ReplaceFile(m_dir / relative, text);
    }
    /// The built file with `from` replaced by `to`.
    void Change(const std::string& relative, const std::string& from, const std::string& to) {
        // Reads the built file, not the copy, so a second Change to the same file would drop the
        // first one.
        std::ifstream in(engine::HeadlessApp::DefaultAssetsDir() / relative);
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const size_t at = s.find(from);
        // Throws when the text is absent: otherwise a later edit of the asset would leave the test
        // running on an unbroken file. Only the first occurrence is replaced.
        if (at == std::string::npos) throw std::runtime_error(relative + " has no " + from);
        Write(relative, s.replace(at, from.size(), to));
    }

private:
    std::filesystem::path m_dir;
};

// One way to break the assets. The name becomes part of the test's name, so it may hold only
// letters and digits; each part in says must appear in the error output. apply is a plain function
// pointer, so the lambdas given for it cannot capture.
struct Breakage {
    const char* name;
    void (*apply)(BrokenAssets&);
    std::vector<const char*> says;
};

class BrokenFiles : public ::testing::TestWithParam<Breakage> {};

// The bot would play the level if the scene came up, so a run that ignored the fault would go on
// well past the one second allowed.
TEST_P(BrokenFiles, EndTheRunWithOneAndAMessageNamingTheFile) {
    BrokenAssets assets;
    GetParam().apply(assets);
    const auto run = Sim({"--scene", "GameScene", "--assets", assets.dir(), "--bot"});
    EXPECT_EQ(run.status, 1);
    for (const char* part : GetParam().says)
        EXPECT_NE(run.errors.find(part), std::string::npos) << part << "\n" << run.errors;
    // A run that failed before printing any line has no final line to read, so it counts as 0
    // seconds.
    EXPECT_LT(run.lines.empty() ? 0.0 : run.final().value("seconds", 0.0), 1.0) << "the run stops at once";
}

INSTANTIATE_TEST_SUITE_P(
    Runner, BrokenFiles,
    ::testing::Values(
        Breakage{"MisspeltTemplateInTheScene",
                 [](BrokenAssets& a) {
                     // The JSON stays valid and only the reference is wrong, so the message must
                     // name the field holding it as well as the scene file and the template.
                     a.Change("Scenes/GameScene.json", "\"Actors/Branch\"", "\"Actors/Brnach\"");
                 },
                 {"GameScene.json", "BranchManager.m_branchTemplate", "no template 'Actors/Brnach'"}},
        Breakage{"CorruptTemplate",
                 [](BrokenAssets& a) { a.Write("Resources/Actors/Branch.json", "{\"name\": "); },
                 {"GameScene.json", "Branch.json: not valid JSON"}},
        Breakage{"CorruptScene",
                 [](BrokenAssets& a) { a.Write("Scenes/GameScene.json", "{\"objects\": ["); },
                 {"scene 'GameScene' could not be loaded", "GameScene.json: not valid JSON"}},
        Breakage{"LevelTableOfOneSection",
                 [](BrokenAssets& a) { a.Write("Datas/ClimbLevelData.txt", "[1]\nId=\"1\"\nHeight=20\n"); },
                 {"ClimbLevelData.txt", "1 section(s)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The assets are whole here; only the name on the command line is wrong, and the message must give
// the file that was looked for.
TEST(LoadFailure, ASceneThatDoesNotExistEndsTheRunNamingIt) {
    const auto run = Sim({"--scene", "NoSuchScene"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("no scene file"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("NoSuchScene.json"), std::string::npos) << run.errors;
}

TEST(LoadFailure, ALoginSceneWithoutItsToggleEndsTheRunWithOneNamingIt) {
    BrokenAssets assets;
    // The trailing comma goes with the entry, so the file is still valid JSON and the failure is
    // the missing reference, not a parse error.
    assets.Change("Scenes/Login.json", "\"tog\": \"Canvas/Terms/tog\",", "");
    // No scene is named, so the run reaches the login scene by its usual start. The frame limit
    // ends it even if the missing toggle goes unnoticed.
    const auto run = Sim({"--assets", assets.dir(), "--frames", "30"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("the login scene's LoginScene has no \"tog\""), std::string::npos)
        << run.errors;
    EXPECT_TRUE(run.With("request").empty()) << "a scene that cannot work reads no record";
}

// Checks the desktop behaviour without a window: the debug overlay draws into a recorder, whose
// items are then searched for the message.
TEST(LoadFailure, TheDesktopGameShowsASceneThatCannotBeLoadedInItsWindow) {
    BrokenAssets assets;
    assets.Write("Scenes/GameScene.json", "{\"objects\": [");
    game::RegisterGameTypes();
    {
        engine::HeadlessOptions options;
        options.assetsDir = assets.dir();
        engine::HeadlessApp app(options);
        // Has to come before LoadScene, whose failure it is there to show.
        app::ShowSceneLoadErrors(app.engine());
        app.LoadScene("GameScene");
        auto& overlay = app.engine().Service<engine::DebugOverlay>();
        EXPECT_TRUE(overlay.visible());
        engine::RecordingDebugGui gui;
        overlay.Draw(gui);
        bool shown = false;
        for (const auto& item : gui.items())
            shown |= !item.button && item.text.find("GameScene.json: not valid JSON") != std::string::npos;
        EXPECT_TRUE(shown);
    }
    // The registry outlives the app, so it is emptied after the block has destroyed the app;
    // singletons left in it would reach the next test in this process.
    game::SingletonRegistry::ResetAll();
}

} // namespace
