#pragma once
// The states, frames and transitions an Animator plays, from a JSON resource such as
// "Anim/Climber1" (Resources/Anim/Climber1.json):
//
//   {"sheet": "Actors/climber1_sheet",      frames in a grid, numbered row by row from the top left
//    "frameSize": [160, 240], "pivot": [0.5, 0],
//    "default": "Idle",
//    "states": {"Idle": {"frames": [0], "fps": 1},
//               "Move": {"frames": [1, 2, 3], "fps": 15, "loop": false, "then": "Idle"}},
//    "transitions": [{"trigger": "Move", "to": "Move"},                     from any state
//                    {"from": "Idle", "bool": "Climb", "value": true, "to": "Climb"}]}
//
// A state may name its own "sheet", "frameSize" and "pivot".

#include "engine/base/json.h"
#include "engine/render/sprite.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AnimatorState {
    std::string name;
    std::vector<Sprite> frames;
    float fps = 12;
    bool loop = true;
    std::string then; ///< state entered when a non-looping state has shown its last frame
};

struct AnimatorTransition {
    std::string from; ///< empty: any state
    std::string trigger;
    std::string boolName;
    bool boolValue = true;
    std::string to;
};

class AnimatorController {
public:
    /// Throws EngineError naming the file when it is malformed or names a missing sheet.
    static std::shared_ptr<AnimatorController> FromFile(const std::filesystem::path& file,
                                                        const std::string& path);
    static std::shared_ptr<AnimatorController> FromJson(const Json& doc, const std::string& file);

    const std::string& path() const { return m_path; }
    const std::string& defaultState() const { return m_default; }
    const AnimatorState* Find(const std::string& state) const;
    const std::vector<AnimatorTransition>& transitions() const { return m_transitions; }
    const std::map<std::string, AnimatorState>& states() const { return m_states; }

private:
    std::string m_path;
    std::string m_default;
    std::map<std::string, AnimatorState> m_states;
    std::vector<AnimatorTransition> m_transitions;
};

} // namespace engine
