#pragma once
// The user's entry inside the reply of the player-info request: the user identifier and the
// record's JSON text as a JSON string.

#include "game/data/json_mapper.h"

#include <string>

namespace game {

class Data {
public:
    const std::string& user_id() const { return m_user_id; }
    void set_user_id(std::string value) { m_user_id = std::move(value); }
    /// The GameInfoData JSON text.
    const std::string& info() const { return m_info; }
    void set_info(std::string value) { m_info = std::move(value); }

    /// Fills a Data from a JSON object strictly (only "user_id" and "info", both texts).
    static Data FromJsonValue(const JsonMapper::Json& object);
    JsonMapper::Json ToJsonValue() const;

private:
    std::string m_user_id;
    std::string m_info;
};

} // namespace game
