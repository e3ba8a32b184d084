/*
 * Builds a fresh LoginArgs per call, since observers may keep the pointer, and returns after they
 * have run.
 */
#include "game/core/send_login.h"

#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/core/event_name.h"

#include <memory>

namespace game {

void SendLogin(LoginType type) {
    auto login = std::make_shared<LoginArgs>();
    login->loginType = type;
    Dispatcher::Instance().Notify(EventName::LOGIN, login);
}

} // namespace game
