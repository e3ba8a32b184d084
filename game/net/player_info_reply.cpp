/*
 * Sorts a server reply into one of four kinds, so that a caller can tell a missing record from a
 * read that failed. The status is tested first, then the reply is parsed and its player compared,
 * and only a record that passed all of this reaches Clamp, whose list of changed names becomes the
 * detail text.
 */
#include "game/net/player_info_reply.h"

#include "game/data/json_mapper.h"
#include "game/data/root.h"
#include "game/net/reply_status.h"

#include <fmt/format.h>

namespace game {

namespace {

PlayerInfoReply Failure(std::string why) {
    return {PlayerInfoReply::Kind::Failure, std::nullopt, std::move(why)};
}

// The names "BananaNum" and "LifeNum" give "BananaNum, LifeNum"; an empty list gives an empty
// text.
std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

} // namespace

PlayerInfoReply PlayerInfoReply::Read(std::string_view reply, std::string_view userid) {
    if (!ReplyStatus::IsSuccess(reply)) {
        const std::optional<std::string> code = ReplyStatus::ErrorCode(reply);
        // An absent code is unequal to kNoRecord, so a reply without one falls through to the last
        // return.
        if (code == ReplyStatus::kNoRecord) return {Kind::NoRecord, std::nullopt, {}};
        if (code) return Failure(fmt::format("the game server refused to read the record (error {})", *code));
        return Failure("the game server's answer is no reply to the read");
    }
    std::optional<GameInfoData> gid;
    try {
        const Root root = Root::FromJson(reply);
        // A reply that names another player is not this player's record, readable or not.
        if (!root.data().user_id().empty() && root.data().user_id() != userid)
            return Failure("the game server answered for another player");
        gid = GameInfoData::FromJson(root.data().info());
    } catch (const JsonMapError& e) {
        // Catches a parse error from the reply as well as from the record inside it.
        return {Kind::Unreadable, std::nullopt, e.what()};
    }
    const std::vector<std::string> clamped = Clamp(*gid);
    return {Kind::Record, std::move(gid), Joined(clamped)};
}

std::vector<std::string> PlayerInfoReply::Clamp(GameInfoData& gid) {
    std::vector<std::string> changed;
    auto atLeast = [&changed](int32_t& value, int32_t least, const char* name) {
        // A value of -3 with a least of 0 becomes 0 and is named; a value equal to the least stays
        // unnamed.
        if (value >= least) return;
        value = least;
        changed.emplace_back(name);
    };
    atLeast(gid.BananaNum, 0, "BananaNum");
    atLeast(gid.PotatoNum, 0, "PotatoNum");
    atLeast(gid.StoneNum, 0, "StoneNum");
    atLeast(gid.BananaGetNum, 0, "BananaGetNum");
    atLeast(gid.PotatoGetNum, 0, "PotatoGetNum");
    atLeast(gid.StoneGetNum, 0, "StoneGetNum");
    atLeast(gid.BananaUseNum, 0, "BananaUseNum");
    atLeast(gid.PotatoUseNum, 0, "PotatoUseNum");
    atLeast(gid.StoneUseNum, 0, "StoneUseNum");
    atLeast(gid.UseContinue, 0, "UseContinue");
    atLeast(gid.LifeNum, 1, "LifeNum");
    return changed;
}

} // namespace game
