/*
 * Polls the engine's web client until nothing is in flight or the deadline passes, sleeping 200
 * microseconds between polls so that the wait does not spin.
 */
#include "app/sim_requests.h"

#include "engine/loop/engine.h"
#include "engine/net/web_client.h"

#include <thread>

namespace app {

void AwaitRequests(engine::Engine& engine, std::chrono::milliseconds bound) {
    engine::WebClient& web = engine.Service<engine::WebClient>();
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (web.inFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        web.Poll();
        if (web.inFlight() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

} // namespace app
