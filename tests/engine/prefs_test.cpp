// Stored preferences: values, kinds, durability against a killed process, a damaged file.

#include "support.h"

#include "engine/prefs/prefs.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

using engine::PrefsStore;

namespace {

// Exercises the key and value store on a real file in a fresh temporary folder for each test.
// Values are written through one PrefsStore and read back through another, after a normal close,
// after a killed process and after a damaged file. The last test goes through the static Prefs
// calls, which need a running engine.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so it needs a writable string, and `dir`
        // is taken from it afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "pillar-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "prefs.db";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir, file;
};

TEST_F(PrefsTest, IntegersAndTextsByKeyWithFallbacks) {
    PrefsStore p(file);
    EXPECT_EQ(p.GetInt("m_LifeNum", 1), 1);
    // Reading with a fallback must not store the fallback.
    EXPECT_FALSE(p.HasKey("m_LifeNum"));
    p.SetInt("m_LifeNum", 3);
    p.SetString("SOUND", "false");
    EXPECT_EQ(p.GetInt("m_LifeNum", 1), 3);
    EXPECT_EQ(p.GetString("SOUND", "true"), "false");
    // An entry of the other kind reads as the fallback; the caller can tell with KindOf.
    EXPECT_EQ(p.GetInt("SOUND", 7), 7);
    EXPECT_EQ(p.GetString("m_LifeNum", "x"), "x");
    EXPECT_EQ(p.KindOf("SOUND"), PrefsStore::Kind::String);
    p.DeleteKey("SOUND");
    EXPECT_FALSE(p.HasKey("SOUND"));
}

TEST_F(PrefsTest, ValuesAreThereAfterReopening) {
    {
        PrefsStore p(file);
        p.SetInt("a", -5);
        p.SetString("b", "2019-08-07 10:11:12");
        p.SetString("unicode", "使用香蕉");
        // Writes "a" a second time, so the later 6 has to replace -5.
        p.SetInt("a", 6);
    }
    PrefsStore p(file);
    EXPECT_EQ(p.GetInt("a"), 6);
    EXPECT_EQ(p.GetString("b"), "2019-08-07 10:11:12");
    EXPECT_EQ(p.GetString("unicode"), "使用香蕉");
}

TEST_F(PrefsTest, AValueSetJustBeforeTheProcessIsKilledSurvives) {
    // Parent and child share no memory after the fork, so the values can reach the parent through
    // the file alone.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PrefsStore p(file);
        p.SetInt("m_StoneNum", 42);
        p.SetString("last", "written");
        raise(SIGKILL); // no destructor, no close, no checkpoint
        // Reached if the signal did not end the child; the parent's check for a signal then fails.
        _exit(1);
    }
    int status = 0;
    // The child must be finished before the parent opens the same file.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    PrefsStore p(file);
    EXPECT_EQ(p.GetInt("m_StoneNum"), 42);
    EXPECT_EQ(p.GetString("last"), "written");
}

TEST_F(PrefsTest, AFileThatIsNotADatabaseIsMovedAsideAndAFreshStoreStarts) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // store opens it.
    std::ofstream(file) << "this is not a database, just some text that happens to be here\n";
    enginetest::LogCapture log;
    PrefsStore p(file);
    EXPECT_FALSE(p.HasKey("anything"));
    p.SetInt("x", 1);
    EXPECT_EQ(log.Count("not a readable database"), 1);
    int aside = 0;
    // The moved file gets a suffix after "broken-", so just the start of its name is compared.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("prefs.db.broken-")) ++aside;
    EXPECT_EQ(aside, 1);
    PrefsStore again(file);
    EXPECT_EQ(again.GetInt("x"), 1);
}

TEST_F(PrefsTest, FacadeWorksOnTheRunningEngine) {
    enginetest::TestAssets assets;
    auto o = assets.Options();
    o.dataDir = dir;
    {
        // The inner block ends the first engine before the second starts, so the value must come
        // from dataDir.
        engine::HeadlessApp app(o);
        engine::Prefs::SetInt("LEVEL_m_PlayTimes1", 2);
    }
    engine::HeadlessApp app(o);
    EXPECT_EQ(engine::Prefs::GetInt("LEVEL_m_PlayTimes1"), 2);
}

} // namespace
