/*
 * Keeps one hero's lock flag in memory and in the stored preferences, under a key that ends in the
 * hero's id.
 */
#include "game/data/hero.h"

#include "game/data/stored_values.h"

#include <string>

namespace game {

Hero::Hero(int id) : m_ID(id), m_Locked(StoredValues::GetFlag("HERO_m_Locked" + std::to_string(id), true)) {}

void Hero::SetLocked(bool value) {
    m_Locked = value;
    StoredValues::SetFlag("HERO_m_Locked" + std::to_string(m_ID), value);
}

} // namespace game
