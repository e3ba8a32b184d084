#include "game/world/branch_manager.h"

#include "game/actors/sound_manager.h"
#include "game/core/climb_level_data.h"
#include "game/core/core_errors.h"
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

float ParseNumber(const std::string& piece, const std::string& list, int level) {
    size_t used = 0;
    float value = 0;
    try {
        value = std::stof(piece, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (piece.empty() || used != piece.size())
        throw DataTableError("ClimbLevelData.txt: level " + std::to_string(level) + ": BranchData \"" + list +
                             "\" holds \"" + piece + "\", which is not a number");
    return value;
}
} // namespace

void BranchManager::Fields(engine::FieldList& f) {
    f.Add("m_branchTemplate", &BranchManager::m_branchTemplate).Add("m_frontLayer", &BranchManager::m_frontLayer);
}

void BranchManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void BranchManager::CreateAllBranch(int indexEnv) {
    m_listBrance.clear();
    m_textureBranchHead = scenery::LoadTexture("ClimbSceneTextures/img_shuzhi" + std::to_string(indexEnv));
    const int level = GameManager::Instance().GetCurrentLevelID();
    const std::string list = ClimbLevelData("ClimbLevelData.txt").GetBranchData(std::to_string(level));

    std::vector<std::string> pieces;
    size_t from = 0;
    for (;;) {
        const size_t comma = list.find(',', from);
        pieces.push_back(list.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    for (size_t i = 0; i < pieces.size(); i += 3) {
        if (i + 3 > pieces.size())
            throw DataTableError("ClimbLevelData.txt: level " + std::to_string(level) + ": BranchData \"" + list +
                                 "\" does not hold whole triples of metre, pause and strikes");
        const float metre = ParseNumber(pieces[i], list, level);
        const float delay = ParseNumber(pieces[i + 1], list, level);
        const float times = ParseNumber(pieces[i + 2], list, level);
        StartRoutine(_BranchCycle(metre, delay, times));
    }
}

engine::Routine BranchManager::_BranchCycle(float metre, float delay, float times) {
    const float y = (metre + 1) * kMetre - CameraAdapter::GetInstance()->m_size;
    engine::Transform* layer = &m_frontLayer->transform();
    scenery::CreateSprite("branch_head", layer, engine::Sprite::Create(m_textureBranchHead, {0, 0.5f}), kStumpOrder,
                          {0.5f, y, 0});
    const engine::ObjRef branch = engine::GameObject::Instantiate(*m_branchTemplate, {0.6f, y, 0}, 0, layer);
    branch->SetActive(false);
    const engine::CompRef<engine::Animator> animator = branch->GetComponentInChildren<engine::Animator>(true);
    m_listBrance.push_back(branch);

    co_await engine::WaitSeconds{delay};
    for (;;) {
        if (!branch) co_return; // removed after a hit
        for (int t = 0; t < times; ++t) {
            branch->SetActive(true);
            if (engine::Animator* a = animator.Get()) a->SetTrigger("Attack");
            const float climberY = ClimbManager::GetInstance()->GetPlayer()->transform().position().y;
            if (std::abs(climberY - y) < kHearFrom) SoundManager::Instance().PlayAudio("ui_hair");
            co_await engine::WaitSeconds{kStrikeTime};
            if (!branch) break;
            branch->SetActive(false);
        }
        co_await engine::WaitSeconds{delay};
    }
}

void BranchManager::RemoveBranchs(engine::Vector3 pos) {
    for (const engine::ObjRef& branch : m_listBrance) {
        engine::GameObject* b = branch.Get();
        if (b && std::abs(b->transform().position().y - pos.y) < kClearRange) engine::GameObject::Destroy(b, kClearDelay);
    }
}

} // namespace game
