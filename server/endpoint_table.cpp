/*
 * Holds the signed endpoints as constant tables, each a path with its parameter keys. Every table
 * is a function-local static: built on the first call, even with several threads calling, and
 * returned by reference for the rest of the process. AllKeys is derived from the others and fixed
 * from its first call on.
 */
#include "server/endpoint_table.h"

namespace game::server {

const std::vector<SignedEndpoint>& EndpointTable::LogEndpoints() {
    // The order of the keys is part of the data and must stay that of the game's own texts. The
    // trailing true marks a queued report; entries without it keep the default false, so a
    // repeated text is not treated as a repeat there.
    static const std::vector<SignedEndpoint> table = {
        {"/Api/GeneralClientServer/loginStepLog",
         {"version", "devOs", "abTest", "userId", "uuid", "devVer", "device", "mobile", "deviceTime", "batch",
          "step", "outTime"},
         true},
        {"/Api/GeneralClientServer/checkpointLog",
         {"version", "abTest", "devOs", "userId", "mode", "checkpointId", "state", "startTime", "endTime",
          "useTime", "attr", "attr1"},
         true},
        {"/Api/GeneralClientServer/itemGetLog",
         {"version", "abTest", "devOs", "userId", "checkpointId", "itemId", "itemType", "sourceId",
          "quantity"}},
        {"/Api/GeneralClientServer/itemConsumeLog",
         {"version", "abTest", "devOs", "userId", "checkpointId", "itemId", "itemType", "sourceId",
          "quantity"}},
        {"/Api/GeneralClientServer/watchingVideoLog",
         {"devOs", "version", "abTest", "userId", "type", "obj", "isFinish"}},
        {"/Api/GeneralClientServer/startupTimeLog",
         {"area", "devOs", "userId", "version", "abTest", "initializeTime", "loginTime", "verifyTime",
          "getDataTime", "isInstallFacebook"}},
        {"/Api/pelvaroClientServer/playerDieLog",
         {"version", "abTest", "devOs", "userId", "dieType", "checkpointId"}},
        {"/Api/pelvaroClientServer/giftLog", {"version", "abTest", "devOs", "userId", "giftType"}},
    };
    return table;
}

const SignedEndpoint& EndpointTable::GetPlayerInfo() {
    static const SignedEndpoint e{"/Api/GeneralClientServer/getPlayerInfo", {"userId"}};
    return e;
}

const SignedEndpoint& EndpointTable::PlayerInfoReport() {
    static const SignedEndpoint e{"/Api/GeneralClientServer/playerInfoReport", {"userId", "info"}};
    return e;
}

const SignedEndpoint& EndpointTable::VerifyLogin() {
    static const SignedEndpoint e{"/User/Login", {"sid", "pf_id", "channel_id"}};
    return e;
}

const SignedEndpoint& EndpointTable::RequestOrder() {
    static const SignedEndpoint e{"/Pay/order",
                                  {"devOS", "pf_id", "channel_id", "account_id", "itemId", "money"}};
    return e;
}

const ParamText::KeySet& EndpointTable::AllKeys() {
    // The lambda runs once, on the first call. Keys shared by several endpoints, such as "userId",
    // end up in the set once.
    static const ParamText::KeySet keys = [] {
        ParamText::KeySet all;
        auto add = [&](const SignedEndpoint& e) { all.insert(e.keys.begin(), e.keys.end()); };
        // A report added to the log table is picked up here by itself.
        for (const SignedEndpoint& e : LogEndpoints()) add(e);
        // The single endpoints are listed by hand, so a new one has to be added here too, or its
        // keys are absent from the set. Pointers avoid copying the entries.
        for (const SignedEndpoint* e :
             {&GetPlayerInfo(), &PlayerInfoReport(), &VerifyLogin(), &RequestOrder()})
            add(*e);
        return all;
    }();
    return keys;
}

} // namespace game::server
