#pragma once
// Plays the sprite frames of an AnimatorController on the SpriteRenderer of its object. Triggers and
// booleans switch states through the controller's transitions at once; a trigger that no
// transition takes is dropped. Every trigger set is kept in a history, for tests.

#include "engine/object/component.h"
#include "engine/render/animator_controller.h"

#include <deque>
#include <map>
#include <memory>
#include <string>

namespace engine {

class FieldList;

class Animator final : public Component {
public:
    std::shared_ptr<AnimatorController> controller;

    static void Fields(FieldList& f);
    void Awake() override;
    void Update() override;

    void SetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    /// Playback speed; 0 holds the current frame.
    float speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    /// Enters a state from its first frame.
    void Play(const std::string& state);

    const std::string& currentState() const { return m_state; }
    int currentFrame() const { return m_frame; }
    /// The latest triggers set, oldest first (at most kHistory of them).
    const std::deque<std::string>& triggerHistory() const { return m_history; }
    static constexpr size_t kHistory = 256;

private:
    void Enter(const std::string& state);
    void TakeBoolTransitions();
    void ShowFrame();
    /// The current state's frames, looked up once per state entered (and again should the
    /// controller be replaced).
    const AnimatorState* CurrentState();

    float m_speed = 1;
    std::string m_state;
    const AnimatorState* m_stateData = nullptr;
    const AnimatorController* m_stateOf = nullptr; // the controller m_stateData was found in
    float m_stateTime = 0;
    int m_frame = 0;
    std::map<std::string, bool> m_bools;
    std::deque<std::string> m_history;
};

} // namespace engine
