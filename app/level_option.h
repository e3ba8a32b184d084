#pragma once
// --level of both programs, checked against the level table before anything is stored.

namespace app {

/// Throws OptionError ("--level 0: the game has levels 1 to 30") unless `level` is one
/// of the table's playable levels. Reads the level table through the level model, so a table that
/// cannot be read throws its own error (game::DataTableError, naming the file).
void CheckLevelOption(int level);

/// Makes `level` the current level. A level already unlocked simply becomes current (a lower one
/// too: the player goes back to it); a level further on is reached as if the levels before it had
/// been played and passed, each completed and the next unlocked. Checks `level` first.
void MakeLevelCurrent(int level);

} // namespace app
