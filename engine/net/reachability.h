#pragma once
// Whether this machine can reach a network: a real probe for desktop backends (the headless backend
// keeps a scriptable value instead).

#include "engine/backend/backend.h"

namespace engine {

/// ReachableViaLocalAreaNetwork when at least one interface other than loopback is up, running and
/// has an IPv4 or IPv6 address; NotReachable otherwise. `loopbackCounts`: the game's server runs on
/// this machine, so the loopback interface alone reaches it (a laptop off every network can still
/// play against its development server). Cheap enough to call once a frame.
NetworkReachability ProbeNetworkReachability(bool loopbackCounts = false);

} // namespace engine
