/*
 * Records each draw call in order and answers button calls from a queue of pressed labels.
 */
#include "engine/ui/recording_debug_gui.h"

#include <algorithm>

namespace engine {

bool RecordingDebugGui::Button(std::string_view label, ScreenBox box, float fontSize) {
    m_items.push_back({true, std::string(label), box, fontSize});
    // One call uses up one queued press, so of two buttons sharing a label the first drawn gets
    // it. A press without a matching button stays queued, even across Clear().
    auto it = std::find(m_presses.begin(), m_presses.end(), label);
    if (it == m_presses.end()) return false;
    m_presses.erase(it);
    return true;
}

void RecordingDebugGui::Label(std::string_view text, ScreenBox box, float fontSize) {
    m_items.push_back({false, std::string(text), box, fontSize});
}

} // namespace engine
