#pragma once
// The heroes: hero 1 is always unlocked and chosen at every start; hero 2 is unlocked by a reward.

#include "game/core/singleton.h"
#include "game/data/hero.h"

#include <vector>

namespace game {

class HeroModel final : public Singleton<HeroModel> {
public:
    const std::vector<Hero>& HeroList() const { return m_HeroList; }
    std::vector<Hero>& HeroList() { return m_HeroList; }
    /// The chosen hero (not stored: every start begins with the first).
    Hero& CurrentHero() { return m_HeroList[m_currentIndex]; }
    const Hero& CurrentHero() const { return m_HeroList[m_currentIndex]; }
    /// Chooses the hero at list position `index` (0-based); throws std::out_of_range outside the list.
    void SelectedHero(int index);

private:
    friend class Singleton<HeroModel>;
    HeroModel();

    std::vector<Hero> m_HeroList;
    size_t m_currentIndex = 0;
};

} // namespace game
