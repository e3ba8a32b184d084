/*
 * Builds the fixed list of two heroes and moves the selection within it.
 */
#include "game/data/hero_model.h"

#include <stdexcept>
#include <string>

namespace game {

HeroModel::HeroModel() {
    m_HeroList.emplace_back(1);
    m_HeroList.emplace_back(2);
    // Overrides whatever lock was stored for hero 1, so the default selection at position 0 is an
    // unlocked hero.
    m_HeroList.front().SetLocked(false);
}

void HeroModel::SelectedHero(int index) {
    // The sign is tested first, because a negative index cast to size_t would become a huge
    // position.
    if (index < 0 || static_cast<size_t>(index) >= m_HeroList.size())
        throw std::out_of_range("there is no hero at position " + std::to_string(index) + " of the " +
                                std::to_string(m_HeroList.size()) + " heroes");
    m_currentIndex = static_cast<size_t>(index);
}

} // namespace game
