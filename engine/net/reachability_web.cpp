// In a browser: the browser's own online state (navigator.onLine).

#include "engine/net/reachability.h"

#include <emscripten.h>

namespace engine {

namespace {
EM_JS(int, pillar_browser_online, (), { return navigator.onLine ? 1 : 0; });
} // namespace

NetworkReachability ProbeNetworkReachability(bool) {
    return pillar_browser_online() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                   : NetworkReachability::NotReachable;
}

} // namespace engine
