/*
 * Advances a state clock each frame, turns it into a frame index and hands that sprite to the
 * SpriteRenderer on the same object. Every state change goes through Enter, which restarts the
 * clock, shows the first frame and then tries the boolean transitions, so one call can pass
 * through several states.
 */
#include "engine/render/animator.h"

#include "engine/loop/time.h"
#include "engine/object/component_registry.h"
#include "engine/render/sprite_renderer.h"

#include <cmath>

namespace engine {

void Animator::Fields(FieldList& f) {
    f.Add("controller", &Animator::controller).Add("speed", &Animator::m_speed);
}

void Animator::Awake() {
    if (controller) Enter(controller->defaultState());
}

const AnimatorState* Animator::CurrentState() {
    // Comparing controllers lets a replaced one take effect at the next call: the same state name
    // is looked up again in the new controller.
    if (m_stateOf != controller.get()) {
        m_stateOf = controller.get();
        m_stateData = controller ? controller->Find(m_state) : nullptr;
    }
    return m_stateData;
}

void Animator::Enter(const std::string& state) {
    m_state = state;
    m_stateOf = controller.get();
    m_stateData = controller ? controller->Find(m_state) : nullptr;
    m_stateTime = 0;
    m_frame = 0;
    ShowFrame();
    TakeBoolTransitions();
}

void Animator::Play(const std::string& state) {
    if (controller && controller->Find(state)) Enter(state);
}

void Animator::SetTrigger(const std::string& name) {
    m_history.push_back(name);
    if (m_history.size() > kHistory) m_history.pop_front();
    if (!controller) return;
    // The first match in list order wins, so an earlier any-state transition hides a later, more
    // specific one.
    for (const AnimatorTransition& t : controller->transitions())
        if (t.trigger == name && (t.from.empty() || t.from == m_state)) {
            Enter(t.to);
            return;
        }
}

void Animator::SetBool(const std::string& name, bool value) {
    m_bools[name] = value;
    TakeBoolTransitions();
}

bool Animator::GetBool(const std::string& name) const {
    auto it = m_bools.find(name);
    return it != m_bools.end() && it->second;
}

void Animator::TakeBoolTransitions() {
    if (!controller) return;
    for (const AnimatorTransition& t : controller->transitions()) {
        // Skipping transitions into the current state keeps an any-state one from re-entering it
        // endlessly while its boolean holds. A boolean never set reads as false, so it satisfies a
        // transition that asks for false.
        if (t.boolName.empty() || t.to == m_state || !(t.from.empty() || t.from == m_state)) continue;
        if (GetBool(t.boolName) == t.boolValue) {
            Enter(t.to);
            return;
        }
    }
}

void Animator::Update() {
    const AnimatorState* s = CurrentState();
    if (!s || s->frames.empty()) return;
    m_stateTime += Time::deltaTime() * m_speed;
    const int count = static_cast<int>(s->frames.size());
    // The slack keeps a frame boundary that summed frame times just miss on its own frame.
    int frame = static_cast<int>(std::floor(m_stateTime * s->fps + 1e-4f));
    // With 4 frames, index 9 wraps to 1 when looping; otherwise it enters the follow-up state or
    // stays on frame 3.
    if (s->loop) {
        frame %= count;
    } else if (frame >= count) {
        if (!s->then.empty()) {
            Enter(s->then);
            return;
        }
        frame = count - 1;
    }
    if (frame != m_frame) {
        m_frame = frame;
        ShowFrame();
    }
}

void Animator::ShowFrame() {
    const AnimatorState* s = CurrentState();
    if (!s || s->frames.empty()) return;
    if (auto* r = GetComponent<SpriteRenderer>())
        r->sprite = s->frames[static_cast<size_t>(m_frame) % s->frames.size()];
}

} // namespace engine
