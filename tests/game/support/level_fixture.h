#pragma once
// A level of the real game scene, headless: a level table of the test's own (or the shipped one),
// the level and hero made current, lives and props given, then "GameScene" loaded.
//
//     LevelFixture level({.table = LevelFixture::Table({{12, 0, "3,2,1"}})});
//     level.RunUntilPlaying();
//     level.Tap();

#include "tests/game/support/game_app.h"

#include "engine/base/math.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {
class ClimbManager;
class PlayerController;
} // namespace game

namespace gametest {

struct LevelRow {
    int height = 15;
    int bird = 0;
    std::string branches = "3,2,1";
};

struct LevelOptions {
    /// A level table; empty: the shipped one.
    std::string table{};
    int level = 1;
    int hero = 1;
    /// UserModel.GameTimes before the scene opens (the scene adds one; a multiple of 3 after
    /// that brings the lucky box).
    int gameTimes = 0;
    int lives = 1;
    int bananas = 0, stones = 0, potatoes = 0;
    int screenWidth = 1080, screenHeight = 1920;
    double dt = 1.0 / 60.0;
    uint64_t seed = 1;
    /// Load "GameScene" in the constructor.
    bool load = true;
};

class LevelFixture {
public:
    explicit LevelFixture(LevelOptions options = {});

    /// A table with one section per row (levels 1..n) and the unplayed last section.
    static std::string Table(const std::vector<LevelRow>& rows);
    /// One level of `height` metres whose only branch sits at the foot and never strikes.
    static std::string QuietTable(int height, int bird = 0, const std::string& branches = "1,100,0");

    GameApp& game() { return m_game; }
    engine::HeadlessApp& app() { return m_game.app(); }
    /// Makes the level, hero, lives and props current and loads "GameScene".
    void Load();
    /// Makes the level, hero, lives and props current, loading nothing.
    void Prepare();

    game::ClimbManager& climb() const;
    engine::GameObject* climber() const;
    game::PlayerController& player() const;
    float ClimberY() const;
    /// Puts the climber at height `y` in its column, as if it had climbed there.
    void PlaceClimber(float y);
    /// The middle of the climber's body (its collider), in world units.
    engine::Vector3 ClimberBody() const;
    /// Puts the climber in its column with the middle of its body at height `y`.
    void PlaceClimberBodyAt(float y);
    engine::GameObject* monkey() const;
    /// Puts the monkey's body onto the climber's, beside it in the monkey's column; the contact
    /// comes with the next frame.
    void PutMonkeyOnTheClimber();
    /// A press and release in the middle of the screen, seen by the next frame.
    void Tap();
    /// Runs until the run accepts input (4.1 s after the scene started).
    void RunUntilPlaying();
    void RunFor(double seconds) { m_game.app().RunFor(seconds); }
    /// Seconds of game time since the scene was loaded.
    double SceneTime();
    /// Names of the sounds played since the scene was loaded, in order.
    std::vector<std::string> Sounds() const;
    int CountSound(const std::string& name) const;

private:
    LevelOptions m_options;
    GameApp m_game;
    double m_loadedAt = 0;
    size_t m_soundsBefore = 0;
};

} // namespace gametest
