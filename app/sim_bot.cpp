#include "app/sim_bot.h"

#include "game/actors/monkey_controller.h"
#include "game/actors/move_component.h"
#include "game/actors/strike_collider.h"
#include "game/core/climb_level_data.h"
#include "game/data/player_model.h"
#include "game/world/branch_list.h"
#include "game/world/branch_manager.h"
#include "game/world/climb_manager.h"
#include "game/world/game_manager.h"

#include "engine/backend/headless/headless_app.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
constexpr double kMargin = 0.1;        // seconds kept clear on either side of a strike
constexpr float kSkin = 0.15f;         // units kept clear of a branch: shapes touch a little early
constexpr float kMonkeyTooClose = 4.0f; // units below the climber at which a prop is dropped
constexpr float kFlight = 6.5f;         // about how far the potato carries the climber
constexpr int kLookAhead = 40;          // taps simulated ahead

constexpr double kStrike = 2.0;         // seconds of one strike

// When in each strike a branch can hit, as a player learns it by watching: from the moment its
// picture lies across the climber's column (the animator's live state) until it pulls back.
void HitWindow(const engine::GameObject& branch, double& from, double& to) {
    from = 0, to = kStrike;
    const auto* live = branch.GetComponent<game::StrikeCollider>();
    const auto* animator = branch.GetComponentInChildren<engine::Animator>(true);
    if (!live || !animator || !animator->controller) return;
    double at = 0;
    for (const engine::AnimatorState* s = animator->controller->Find("Attack"); s;
         s = s->then.empty() ? nullptr : animator->controller->Find(s->then)) {
        const double length = s->fps > 0 ? s->frames.size() / s->fps : 0;
        if (s->name == live->liveState()) {
            from = at, to = at + length;
            return;
        }
        at += length;
    }
}

// The pause and strike time of each branch of the current level, in table order.
std::vector<std::pair<float, float>> BranchRhythm() {
    std::vector<std::pair<float, float>> out;
    const int level = game::GameManager::Instance().GetCurrentLevelID();
    const std::string list = game::ClimbLevelData("ClimbLevelData.txt").GetBranchData(std::to_string(level));
    game::ForEachBranch(list, level, [&](const game::BranchTriple& b) {
        out.emplace_back(b.delay, 2.0f * std::max(0.0f, std::ceil(b.times)));
    });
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
            HitWindow(*o, b.hitFrom, b.hitTo);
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

// Whether the branch can hit at any moment of [from, to], following its rhythm from what was seen:
// it is out for its strikes back to back, and each strike hits only while it lies across.
bool SimBot::BranchOut(const Branch& b, double from, double to) const {
    if (!b.object) return false; // removed
    if (b.strikeTime <= 0) return false;
    double t = b.since;
    bool shown = b.shown;
    for (int i = 0; i < 100 && t <= to; ++i) {
        const double end = t + (shown ? b.strikeTime : b.pause);
        for (double strike = t; shown && strike < end - 1e-6; strike += kStrike)
            if (strike + b.hitTo >= from && strike + b.hitFrom <= to) return true;
        t = end;
        shown = !shown;
    }
    return false;
}

bool SimBot::Blocked(double now, float y, float step, bool mindTheBird) const {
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
        // A branch's way is passed in one go: the bird must not be met on it either.
        if (mindTheBird && inAnyWay && BirdInTheWay(begin, m_climberX, next)) return true;
        if (!inAnyWay) return false; // this step keeps clear of every branch
        at = next;
    }
    return false;
}

void SimBot::WatchBird(double now, engine::Vector3 bird, float maxX) {
    // A fly-by crosses from (maxX + 10, start) by (-5 maxX, +4) in 8 s, eased out: the bird's way is
    // plain to see once it is on its way; the start is read back from where it is.
    const float span = 5 * maxX;
    const bool moving = m_birdSeen && bird.x < m_lastBird.x - 1e-4f;
    if (moving && !m_birdFlying && m_lastBird.x > maxX + 9) {
        const float p = std::clamp((maxX + 10 - bird.x) / span, 0.0f, 1.0f);
        const double u = 1 - std::sqrt(1 - p);
        m_birdFlying = true;
        m_birdStart = now - u * 8.0;
        m_birdFromY = bird.y - 4 * p;
        m_birdFromX = maxX + 10;
        m_birdSpan = span;
    }
    if (m_birdFlying && now - m_birdStart > 8.0) m_birdFlying = false;
    m_lastBird = bird;
    m_birdSeen = true;
}

// Whether a climber standing at `y` from now on meets the bird on its way across the climber's column.
bool SimBot::BirdInTheWay(double now, float climberX, float y) const {
    constexpr float kRoom = 0.25f;
    const float kReach = m_birdRadius + 0.6f + kRoom; // the bird's reach and the climber's half width
    const float kHalf = m_birdRadius + kRoom;
    constexpr double kSoon = 3.0;  // a crossing further off than this is not yet a reason to wait
    if (!m_birdFlying) return false;
    auto timeAt = [&](float x) { // when the bird's centre passes x
        const float e = std::clamp((m_birdFromX - x) / m_birdSpan, 0.0f, 1.0f);
        return m_birdStart + 8.0 * (1 - std::sqrt(1 - e));
    };
    const double arrive = timeAt(climberX + kReach), leave = timeAt(climberX - kReach);
    if (leave < now || arrive > now + kSoon) return false;
    auto heightAt = [&](double t) {
        const double u = std::clamp((t - m_birdStart) / 8.0, 0.0, 1.0);
        return static_cast<float>(m_birdFromY + 4 * (1 - (1 - u) * (1 - u)));
    };
    const float low = heightAt(std::max(arrive, now)) - kHalf, high = heightAt(leave) + kHalf;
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
    game::ClimbManager* climb = game::ClimbManager::GetInstance();
    // Each game scene is a new level: what was learnt of the last one is forgotten.
    if (climb && climb->gameObject()->ref() != m_world) {
        *this = SimBot{};
        m_world = climb->gameObject()->ref();
    }
    Learn(now);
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

    // What the bird does to a climber that steps now, and to one that stays.
    bool birdAhead = false, birdHere = false;
    if (engine::GameObject* bird = climb->bird()) {
        if (auto* body = bird->GetComponent<engine::CircleCollider2D>()) m_birdRadius = body->radius;
        WatchBird(now, bird->transform().position(), 5.4f);
        m_climberX = player->transform().position().x;
        birdAhead = BirdInTheWay(now, m_climberX, y + step);
        birdHere = BirdInTheWay(now, m_climberX, y);
    }

    const double tapAt = now + dt; // a tap scheduled now is seen next frame
    const bool inAWay = InABranchsWay(y);
    // Once on a branch's way the climber goes on; the bird is minded before it sets out.
    const bool branchAhead = Blocked(tapAt, y, step, !inAWay);
    const bool branchHere = InTheWayOfAStrike(tapAt, y);
    // No new branch to pass while the bird may make the climber stop on the way.
    const bool birdComing = m_birdFlying && (birdAhead || birdHere);
    const bool entering = !inAWay && InABranchsWay(y + step);
    bool tap = !branchAhead && !birdAhead && !(entering && birdComing);
    // Once on a branch's way it goes on: standing there only waits for the strike. In the bird's
    // way (or a strike's) it climbs on if the branches allow it.
    if (!tap && inAWay) tap = true;
    if (!tap && (branchHere || birdHere)) tap = !branchAhead;
    if (!tap) {
        // A stretch of several branches ahead: fly past it when a potato is at hand.
        int ahead = 0;
        for (const Branch& b : m_branches)
            if (b.object && b.low > y && b.low < y + kFlight) ++ahead;
        if (branchAhead && ahead >= 2 && game::PlayerModel::Instance().PotatoNum() > 0)
            game::GameManager::Instance().UsePotato();
        return;
    }
    app.backend().ScheduleTap(now, app.ScreenCentre());
    m_lastTap = now;
}

bool SimBot::InABranchsWay(float y) const {
    for (const Branch& b : m_branches)
        if (b.object && y > b.low && y < b.high) return true;
    return false;
}

// Whether a climber that stays at `y` is in the way of a branch that strikes before the next tap.
bool SimBot::InTheWayOfAStrike(double now, float y) const {
    for (const Branch& b : m_branches)
        if (b.object && y > b.low && y < b.high && BranchOut(b, now - kMargin, now + m_interval + kMargin)) return true;
    return false;
}

} // namespace app
