/*
 * Holds one unowned pointer: the latest scene to register wins, and a dying scene clears only its
 * own registration.
 */
#include "game/sdk/login_progress.h"

namespace game {

namespace {
LoginProgress* g_current = nullptr;
} // namespace

LoginProgress* LoginProgress::Current() {
    return g_current;
}

LoginProgress::~LoginProgress() {
    if (g_current == this) g_current = nullptr;
}

void LoginProgress::RegisterLoginProgress() {
    g_current = this;
}

} // namespace game
