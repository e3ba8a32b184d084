/*
 * Mirrors one level's progress in memory and in the stored preferences. The constructor reads
 * three values under keys built from a prefix and the id, and each setter updates its field and
 * then writes the same key.
 */
#include "game/data/level.h"

#include "game/data/stored_values.h"

#include <string>

namespace game {

namespace {
// For id 3 the lock's key is LEVEL_m_Locked3; changing a prefix would orphan progress already
// stored.
std::string Key(const char* prefix, int id) {
    return prefix + std::to_string(id);
}
} // namespace

Level::Level(int id)
    : m_ID(id), m_Locked(StoredValues::GetFlag(Key("LEVEL_m_Locked", id), true)),
      m_Complete(StoredValues::GetFlag(Key("LEVEL_m_Complete", id), false)),
      m_PlayTimes(StoredValues::GetInt(Key("LEVEL_m_PlayTimes", id), 0)) {}

void Level::SetLocked(bool value) {
    m_Locked = value;
    StoredValues::SetFlag(Key("LEVEL_m_Locked", m_ID), value);
}

void Level::SetComplete(bool value) {
    m_Complete = value;
    StoredValues::SetFlag(Key("LEVEL_m_Complete", m_ID), value);
}

void Level::SetPlayTimes(int value) {
    m_PlayTimes = value;
    StoredValues::SetInt(Key("LEVEL_m_PlayTimes", m_ID), value);
}

} // namespace game
