#include "app/sim_bot.h"

#include "game/actors/monkey_controller.h"
#include "game/actors/move_component.h"
#include "game/core/climb_level_data.h"
#include "game/data/player_model.h"
#include "game/world/branch_manager.h"
#include "game/world/climb_manager.h"
#include "game/world/game_manager.h"

#include "engine/backend/headless/headless_app.h"
#include "engine/physics/collider.h"

#include <cmath>
#include <sstream>

namespace app {

namespace {
constexpr double kMargin = 0.1;        // seconds kept clear on either side of a strike
constexpr float kSkin = 0.15f;         // units kept clear of a branch: shapes touch a little early
constexpr float kMonkeyTooClose = 4.0f; // units below the climber at which a prop is dropped
constexpr float kFlight = 6.5f;         // about how far the potato carries the climber
constexpr int kLookAhead = 40;          // taps simulated ahead

// The pause and strike time of each branch of the current level, in table order.
std::vector<std::pair<float, float>> BranchRhythm() {
    std::vector<std::pair<float, float>> out;
    const int level = game::GameManager::Instance().GetCurrentLevelID();
    std::stringstream list(game::ClimbLevelData("ClimbLevelData.txt").GetBranchData(std::to_string(level)));
    std::vector<float> numbers;
    for (std::string piece; std::getline(list, piece, ',');) numbers.push_back(std::stof(piece));
    for (size_t i = 0; i + 2 < numbers.size(); i += 3)
        out.emplace_back(numbers[i + 1], 2.0f * std::max(0.0f, std::ceil(numbers[i + 2])));
    return out;
}
} // namespace

void SimBot::Learn(double now) {
    game::BranchManager* bm = game::BranchManager::GetInstance();
    game::ClimbManager* climb = game::ClimbManager::GetInstance();
    if (!bm || !climb || !climb->GetPlayer()) return;
    if (!m_started) {
        m_started = true;
        m_sceneStart = now;
        if (auto* box = climb->GetPlayer()->GetComponent<engine::BoxCollider2D>()) {
            m_climberLow = box->offset.y - box->size.y / 2;
            m_climberHigh = box->offset.y + box->size.y / 2;
        }
        const auto rhythm = BranchRhythm();
        const auto& objects = bm->branches();
        for (size_t i = 0; i < objects.size() && i < rhythm.size(); ++i) {
            Branch b;
            b.object = objects[i];
            engine::GameObject* o = objects[i].Get();
            const float y = o->transform().position().y;
            float half = 0.3f, offset = 0;
            if (auto* box = o->GetComponent<engine::BoxCollider2D>()) half = box->size.y / 2, offset = box->offset.y;
            b.low = y + offset - half - m_climberHigh - kSkin;
            b.high = y + offset + half - m_climberLow + kSkin;
            b.pause = rhythm[i].first;
            b.strikeTime = rhythm[i].second;
            b.since = m_sceneStart; // every branch starts with its pause when the level is built
            m_branches.push_back(b);
        }
    }
    for (Branch& b : m_branches) {
        engine::GameObject* o = b.object.Get();
        const bool shown = o && o->activeSelf();
        if (shown != b.shown) {
            b.shown = shown;
            b.since = now;
        }
    }
}

// Whether the branch is out at any moment of [from, to], following its rhythm from what was seen.
bool SimBot::BranchOut(const Branch& b, double from, double to) const {
    if (!b.object) return false; // removed
    if (b.strikeTime <= 0) return false;
    double t = b.since;
    bool shown = b.shown;
    for (int i = 0; i < 100 && t <= to; ++i) {
        const double end = t + (shown ? b.strikeTime : b.pause);
        if (shown && end >= from && t <= to) return true;
        t = end;
        shown = !shown;
    }
    return false;
}

bool SimBot::Blocked(double now, float y, float step) const {
    float at = y;
    for (int k = 0; k < kLookAhead; ++k) {
        const double begin = now + k * m_interval;
        const float next = at + step;
        bool inAnyWay = false;
        for (const Branch& b : m_branches) {
            if (!b.object || next <= b.low || at >= b.high) continue;
            inAnyWay = true;
            if (BranchOut(b, begin - kMargin, begin + m_interval + kMargin)) return true;
        }
        if (!inAnyWay) return false; // this step keeps clear of every branch
        at = next;
    }
    return false;
}

// Whether a climber standing at `y` meets the bird on its way across the climber's column.
bool SimBot::BirdInTheWay(engine::Vector3 bird, engine::Vector3 velocity, float climberX, float y) const {
    constexpr float kReach = 1.2f;      // half the bird's width and the climber's, and some room
    constexpr float kBirdHalf = 0.6f;   // half the bird's height, and some room
    if (velocity.x > -0.1f) return false; // not flying across
    if (bird.x < climberX - kReach) return false; // gone past
    const float arrive = std::max(0.0f, (bird.x - (climberX + kReach)) / -velocity.x);
    const float leave = (bird.x - (climberX - kReach)) / -velocity.x * 1.5f; // it slows down as it goes
    if (arrive > 3.0f) return false; // far off yet
    const float low = bird.y + velocity.y * arrive - kBirdHalf, high = bird.y + velocity.y * leave + kBirdHalf;
    return high > y + m_climberLow && low < y + m_climberHigh;
}

void SimBot::UseProps(float y) {
    game::ClimbManager* climb = game::ClimbManager::GetInstance();
    engine::GameObject* monkey = climb->monkey();
    if (!monkey) return;
    const float below = y - monkey->transform().position().y;
    auto* controller = monkey->GetComponent<game::MonkeyController>();
    const bool busy = controller && controller->GetCurState() != game::MonkeyState::Move;
    if (below > kMonkeyTooClose || below < 0 || busy) return;
    auto& props = game::PlayerModel::Instance();
    auto& gm = game::GameManager::Instance();
    if (props.StoneNum() > 0) gm.UseStone();
    else if (props.BananaNum() > 0) gm.UseBanana();
}

void SimBot::Act(engine::HeadlessApp& app) {
    const double now = app.realTime();
    Learn(now);
    game::ClimbManager* climb = game::ClimbManager::GetInstance();
    if (!climb || !climb->GetIsPlaying() || !climb->GetPlayer()) return;
    engine::GameObject* player = climb->GetPlayer();
    const float y = player->transform().position().y;
    UseProps(y);
    // Taps fall on frames: the shortest whole number of frames that lasts a step (within rounding).
    const double dt = app.options().dt;
    m_interval = std::ceil(kTapInterval / dt - 1e-3) * dt;
    if (now - m_lastTap < m_interval - 1e-6) return;

    auto* move = player->GetComponent<game::MoveComponent>();
    const float step = move ? move->GetSpeed() : 0.65f;
    if (move && move->IsFly()) return; // flying up by itself

    // Keep out of the bird's way: hold below its path, and climb on when it would fly into the climber.
    if (engine::GameObject* bird = climb->bird()) {
        const engine::Vector3 b = bird->transform().position();
        const double since = now - m_lastBirdTime;
        const engine::Vector3 v =
            since > 0 && m_lastBirdTime >= 0 ? (b - m_lastBird) / static_cast<float>(since) : engine::Vector3{};
        m_lastBird = b;
        m_lastBirdTime = now;
        if (BirdInTheWay(b, v, player->transform().position().x, y + step) && !BirdInTheWay(b, v, player->transform().position().x, y))
            return;
    }

    const double tapAt = now + dt; // a tap scheduled now is seen next frame
    if (Blocked(tapAt, y, step)) {
        // A stretch of several branches ahead: fly past it when a potato is at hand.
        int ahead = 0;
        for (const Branch& b : m_branches)
            if (b.object && b.low > y && b.low < y + kFlight) ++ahead;
        if (ahead >= 2 && game::PlayerModel::Instance().PotatoNum() > 0) game::GameManager::Instance().UsePotato();
        return;
    }
    app.backend().ScheduleTap(now, app.ScreenCentre());
    m_lastTap = now;
}

} // namespace app
