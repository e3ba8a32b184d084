#include "game/core/singleton.h"

namespace game {

std::vector<void (*)()>& SingletonRegistry::Drops() {
    static std::vector<void (*)()> drops;
    return drops;
}

void SingletonRegistry::Track(void (*drop)()) {
    Drops().push_back(drop);
}

void SingletonRegistry::ResetAll() {
    // A destructor may touch another singleton and make it anew; keep going until none is left.
    while (!Drops().empty()) {
        std::vector<void (*)()> drops;
        drops.swap(Drops());
        for (auto it = drops.rbegin(); it != drops.rend(); ++it) (*it)();
    }
}

} // namespace game
