/*
 * Runs one level on a headless app: the options become the app's settings, a given level table is
 * written, the shared models are set, and then the scene is loaded. Load also marks the clock and
 * the sound count, which SceneTime and Sounds measure from. The helpers that reach the climber or
 * the monkey go through the ClimbManager singleton, so they need a scene that has made one.
 */
#include "tests/game/support/level_fixture.h"

#include "game/actors/player_controller.h"
#include "game/core/dispatcher.h"
#include "game/data/hero_model.h"
#include "game/data/level_model.h"
#include "game/data/player_model.h"
#include "game/data/user_model.h"
#include "game/world/climb_manager.h"

#include "engine/object/game_object.h"
#include "engine/physics/collider.h"

#include <stdexcept>

namespace gametest {

namespace {
GameAppOptions AppOptions(const LevelOptions& o) {
    GameAppOptions a;
    a.seed = o.seed;
    a.dt = o.dt;
    a.screenWidth = o.screenWidth;
    a.screenHeight = o.screenHeight;
    // Private assets are asked for exactly when the constructor is going to write a table of its
    // own.
    a.privateAssets = !o.table.empty();
    return a;
}
} // namespace

// m_options is declared before m_game, so it is filled first and AppOptions must read the member:
// the parameter has been moved from by then. The table is written before Load, whose Prepare reads
// the levels.
LevelFixture::LevelFixture(LevelOptions options)
    : m_options(std::move(options)), m_game(AppOptions(m_options)) {
    if (!m_options.table.empty()) m_game.WriteLevelTable(m_options.table);
    if (m_options.load) Load();
}

std::string LevelFixture::Table(const std::vector<LevelRow>& rows) {
    std::string text;
    auto section = [&](int id, const LevelRow& r) {
        text += "[" + std::to_string(id) + "]\nId=\"" + std::to_string(id) +
                "\"\nHeight=" + std::to_string(r.height) + "\nBird=" + std::to_string(r.bird) +
                "\nBranchData=\"" + r.branches + "\"\n";
    };
    for (size_t i = 0; i < rows.size(); ++i) section(static_cast<int>(i + 1), rows[i]);
    // The extra section repeats the last row: two rows give sections 1, 2 and 3, with 3 a copy of
    // 2. With no rows, section 1 alone is written, from LevelRow's defaults.
    section(static_cast<int>(rows.size() + 1), rows.empty() ? LevelRow{} : rows.back());
    return text;
}

std::string LevelFixture::QuietTable(int height, int bird, const std::string& branches) {
    return Table({{height, bird, branches}});
}

void LevelFixture::Load() {
    Prepare();
    // Both marks are taken before the load, so sounds played while the scene opens are counted.
    m_soundsBefore = m_game.sounds().size();
    m_loadedAt = m_game.app().time();
    m_game.app().LoadScene("GameScene");
}

void LevelFixture::Prepare() {
    auto& levels = game::LevelModel::Instance();
    // Levels are only stepped forward: going from 1 to 3 takes two steps, and a model already past
    // the wanted level stays where it is.
    while (levels.CurrentLevel().ID() < m_options.level) {
        const int before = levels.CurrentLevel().ID();
        levels.GotoNextLevel();
        // An unchanged ID means there is no further level; without the throw the loop would not
        // end.
        if (levels.CurrentLevel().ID() == before) throw std::logic_error("the level table has no such level");
    }
    // The option counts heroes from 1 and the model from 0, so hero 1 selects 0.
    game::HeroModel::Instance().SelectedHero(m_options.hero - 1);
    auto& props = game::PlayerModel::Instance();
    props.SetLifeNum(m_options.lives);
    props.SetBananaNum(m_options.bananas);
    props.SetStoneNum(m_options.stones);
    props.SetPotatoNum(m_options.potatoes);
    game::UserModel::Instance().SetGameTimes(m_options.gameTimes);
}

game::ClimbManager& LevelFixture::climb() const {
    game::ClimbManager* c = game::ClimbManager::GetInstance();
    if (!c) throw std::logic_error("no climbing world");
    return *c;
}

engine::GameObject* LevelFixture::climber() const {
    return climb().GetPlayer();
}
game::PlayerController& LevelFixture::player() const {
    return *climber()->GetComponent<game::PlayerController>();
}
float LevelFixture::ClimberY() const {
    return climber()->transform().position().y;
}
void LevelFixture::PlaceClimber(float y) {
    climber()->transform().SetPosition({-0.6f, y, 0});
}
engine::GameObject* LevelFixture::monkey() const {
    return climb().monkey();
}

namespace {
// Gives the collider's offset from the actor's transform. A null actor ends in the same throw as
// one without a collider.
engine::Vector2 BodyOffset(const engine::GameObject* actor) {
    const auto* box = actor ? actor->GetComponent<engine::BoxCollider2D>() : nullptr;
    if (!box) throw std::logic_error("the actor has no body collider");
    return box->offset;
}
} // namespace

engine::Vector3 LevelFixture::ClimberBody() const {
    const engine::Vector2 offset = BodyOffset(climber());
    return climber()->transform().position() + engine::Vector3{offset.x, offset.y, 0};
}

// The reverse of ClimberBody: with an offset of 0.5, a y of 10 puts the transform at 9.5 and the
// body's middle at 10.
void LevelFixture::PlaceClimberBodyAt(float y) {
    PlaceClimber(y - BodyOffset(climber()).y);
}

void LevelFixture::PutMonkeyOnTheClimber() {
    engine::GameObject* m = monkey();
    if (!m) throw std::logic_error("no monkey yet");
    // The monkey's own offset is taken off so that the two bodies, not the transforms, share a
    // height: a climber's body at 10 and a monkey's offset of 0.3 give 9.7.
    m->transform().SetPosition({-0.1f, ClimberBody().y - BodyOffset(m).y, 0});
}

void LevelFixture::Tap() {
    engine::HeadlessApp& a = m_game.app();
    // Input is scheduled on the app's real time, not on the game time that SceneTime uses.
    a.backend().ScheduleTap(a.realTime(), a.ScreenCentre());
}

void LevelFixture::RunUntilPlaying() {
    m_game.app().RunUntil([this] { return climb().GetIsPlaying(); }, 10);
}

double LevelFixture::SceneTime() {
    return m_game.app().time() - m_loadedAt;
}

std::vector<std::string> LevelFixture::Sounds() const {
    std::vector<std::string> names;
    // Without a Load the mark is still 0, and the whole list is returned.
    for (size_t i = m_soundsBefore; i < m_game.sounds().size(); ++i) names.push_back(m_game.sounds()[i].name);
    return names;
}

int LevelFixture::CountSound(const std::string& name) const {
    int n = 0;
    for (const std::string& s : Sounds()) n += s == name;
    return n;
}

} // namespace gametest
