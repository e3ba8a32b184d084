#pragma once
// The reply of the player-info request: {"status":1,"data":{"user_id":…,"info":…}}. "status" is the
// first key, written without blanks, so that the reply's character at position 10 is its digit.

#include "game/data/data.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class Root {
public:
    /// 1 when the server has a record for the user.
    int32_t status() const { return m_status; }
    void set_status(int32_t value) { m_status = value; }
    const Data& data() const { return m_data; }
    void set_data(Data value) { m_data = std::move(value); }

    /// Reads a reply strictly: only "status" (an integer) and "data" (a Data object); throws
    /// JsonMapError naming the key at fault.
    static Root FromJson(std::string_view text);
    /// The reply text: {"status":…,"data":{"user_id":…,"info":…}}.
    std::string ToJson() const;

private:
    int32_t m_status = 0;
    Data m_data;
};

} // namespace game
