#pragma once
// The game API's signed endpoints and the keys of their parameter texts, in the order the game
// writes them. The table is the server's whole knowledge of the API: routes, parameter checks and
// the repeat rule of the log reports all read it.

#include "server/param_text.h"

#include <string>
#include <vector>

namespace game::server {

struct SignedEndpoint {
    std::string path;
    std::vector<std::string> keys;
    /// Reports that the game delivers through its queues, sending each again until it is confirmed.
    /// Their texts carry the time of the event (the login step its device time, the level report
    /// its start time), so the same text from the same user within a day is a repeat, not news.
    bool queued = false;
};

class EndpointTable {
public:
    /// The log API: every report is stored with its parameters.
    static const std::vector<SignedEndpoint>& LogEndpoints();
    static const SignedEndpoint& GetPlayerInfo();
    static const SignedEndpoint& PlayerInfoReport();
    /// The stand-ins of the SDK's account and order servers.
    static const SignedEndpoint& VerifyLogin();
    static const SignedEndpoint& RequestOrder();
    /// Every key of every signed endpoint above.
    static const ParamText::KeySet& AllKeys();
};

} // namespace game::server
