#pragma once
// The pillar's timed obstacles. Each branch of the level table (metre, pause, strikes) gets a stump
// on the pillar and an attacking branch beside it that, for ever: waits its pause, then strikes the
// given number of times (two seconds each, back to back), then waits again.

#include "engine/loop/routine.h"
#include "engine/object/component.h"

#include <memory>
#include <vector>

namespace engine {
class FieldList;
class Template;
class Texture;
} // namespace engine

namespace game {

class BranchManager final : public engine::Component {
public:
    static constexpr float kStrikeTime = 2.0f;
    static constexpr float kHearFrom = 6 * 3.15f; // "ui_hair" is heard within six metres
    static constexpr float kClearRange = 2.5f * 3.15f;
    static constexpr float kClearDelay = 0.8f;

    static BranchManager* GetInstance() { return s_instance; }
    static void Fields(engine::FieldList& f);

    void Awake() override { s_instance = this; }
    void OnDestroy() override;

    /// Builds every branch of the current level and starts their cycles. Throws DataTableError
    /// on a malformed branch list; the triples before the bad one have been started.
    void CreateAllBranch(int indexEnv);
    /// Removes, 0.8 seconds from now, the branches within 2.5 metres of `pos`'s height.
    void RemoveBranchs(engine::Vector3 pos);

    const std::vector<engine::ObjRef>& branches() const { return m_listBrance; }

private:
    engine::Routine _BranchCycle(float metre, float delay, float times);

    static inline BranchManager* s_instance = nullptr;
    std::shared_ptr<engine::Template> m_branchTemplate; // set in the scene file
    engine::ObjRef m_frontLayer;                         // set in the scene file
    std::shared_ptr<engine::Texture> m_textureBranchHead;
    std::vector<engine::ObjRef> m_listBrance; // every branch of this level, in creation order
};

} // namespace game
