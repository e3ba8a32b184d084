/*
 * Builds the current level's branches and drives their attacks. CreateAllBranch clears the list,
 * loads the stump texture and starts one _BranchCycle routine per triple of the level's branch
 * data. That routine places a stump and a hidden branch, records the branch in m_listBrance and
 * alternates pauses with strikes. RemoveBranchs goes through the same list and destroys those near
 * a height, which their routines notice when they next test the reference.
 */
#include "game/world/branch_manager.h"

#include "game/world/branch_list.h"

#include "game/actors/sound_manager.h"
#include "game/core/climb_level_data.h"
#include "game/world/camera_adapter.h"
#include "game/world/climb_manager.h"
#include "game/world/game_manager.h"
#include "game/world/scenery.h"
#include "game/world/world_scale.h"

#include "engine/object/component_registry.h"
#include "engine/object/template.h"
#include "engine/render/animator.h"
#include "engine/res/resources.h"

#include <cmath>
#include <string>

namespace game {

namespace {
constexpr int kStumpOrder = 5;
} // namespace

void BranchManager::Fields(engine::FieldList& f) {
    f.Add("m_branchTemplate", &BranchManager::m_branchTemplate)
        .Add("m_frontLayer", &BranchManager::m_frontLayer);
}

// Another instance may have registered itself in Awake by now; its pointer must survive this one's
// end.
void BranchManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void BranchManager::CreateAllBranch(int indexEnv) {
    m_listBrance.clear();
    m_textureBranchHead = scenery::LoadTexture("ClimbSceneTextures/img_shuzhi" + std::to_string(indexEnv));
    const int level = GameManager::Instance().GetCurrentLevelID();
    const std::string list = ClimbLevelData("ClimbLevelData.txt").GetBranchData(std::to_string(level));

    ForEachBranch(list, level,
                  [this](const BranchTriple& b) { StartRoutine(_BranchCycle(b.metre, b.delay, b.times)); });
}

engine::Routine BranchManager::_BranchCycle(float metre, float delay, float times) {
    // Metres count from the view's bottom edge at -m_size: metre 3 gives a height of 4 * kMetre -
    // m_size.
    const float y = (metre + 1) * kMetre - CameraAdapter::GetInstance()->m_size;
    engine::Transform* layer = &m_frontLayer->transform();
    scenery::CreateSprite("branch_head", layer, engine::Sprite::Create(m_textureBranchHead, {0, 0.5f}),
                          kStumpOrder, {0.5f, y, 0});
    const engine::ObjRef branch = engine::GameObject::Instantiate(*m_branchTemplate, {0.6f, y, 0}, 0, layer);
    branch->SetActive(false);
    const engine::CompRef<engine::Animator> animator = branch->GetComponentInChildren<engine::Animator>(true);
    m_listBrance.push_back(branch);

    co_await engine::WaitSeconds{delay};
    for (;;) {
        if (!branch) co_return; // removed after a hit
        // `times` is a float, so a fraction rounds up: 2.5 strikes at t = 0, 1 and 2.
        for (int t = 0; t < times; ++t) {
            branch->SetActive(true);
            if (engine::Animator* a = animator.Get()) a->SetTrigger("Attack");
            const float climberY = ClimbManager::GetInstance()->GetPlayer()->transform().position().y;
            if (std::abs(climberY - y) < kHearFrom) SoundManager::Instance().PlayAudio("ui_hair");
            co_await engine::WaitSeconds{kStrikeTime};
            // The branch can be destroyed during the strike; the outer loop ends the routine after
            // one more pause.
            if (!branch) break;
            branch->SetActive(false);
        }
        co_await engine::WaitSeconds{delay};
    }
}

// Compares heights alone. Destroyed branches stay in the list as empty references and are skipped.
void BranchManager::RemoveBranchs(engine::Vector3 pos) {
    for (const engine::ObjRef& branch : m_listBrance) {
        engine::GameObject* b = branch.Get();
        if (b && std::abs(b->transform().position().y - pos.y) < kClearRange)
            engine::GameObject::Destroy(b, kClearDelay);
    }
}

} // namespace game
