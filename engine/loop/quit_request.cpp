/*
 * Sets the flag before telling the listeners, so one that asks again returns early.
 */
#include "engine/loop/quit_request.h"

namespace engine {

void QuitRequest::Request() {
    if (m_requested) return;
    m_requested = true;
    for (auto& listener : onRequested) listener();
}

} // namespace engine
