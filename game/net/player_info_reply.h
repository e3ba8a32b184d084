#pragma once
// What the game server's answer to the login's player-info read means for the player's data:
//
// - a record: the reply's status is 1 and its "info" is a readable record (of this player; values
//   the game cannot use are set right: no counter below 0, at least one life);
// - an unreadable record: the status is 1, but the reply or its record cannot be read;
// - no record: the server says, with its own error code, that it keeps none for this player;
// - a failure: any other answer (a server fault, a refused signature or time stamp, a reply for
//   another player, text that is no reply at all), which says nothing about the record and is
//   treated like a read that never arrived.

#include "game/data/game_info_data.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct PlayerInfoReply {
    enum class Kind { Record, Unreadable, NoRecord, Failure };

    Kind kind = Kind::Failure;
    /// The server's record (Record).
    std::optional<GameInfoData> record;
    /// Why the record cannot be read (Unreadable), what went wrong (Failure), or the members that
    /// were set right (Record; empty when none was).
    std::string detail;

    /// Reads the reply to the read of `userid`'s record.
    static PlayerInfoReply Read(std::string_view reply, std::string_view userid);

    /// Sets right the values of a record that the game cannot use: a counter below 0 becomes 0,
    /// fewer than one life one. Returns the names of the members it changed.
    static std::vector<std::string> Clamp(GameInfoData& gid);
};

} // namespace game
