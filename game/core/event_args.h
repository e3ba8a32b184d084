#pragma once
// The payload records of the bus, besides Dispatcher::Param and MessageArgs. Each is made with its
// no-argument constructor (numbers 0, flags false, texts and callables empty), filled field by
// field, and sent; nobody copies them.

#include "game/core/event_enums.h"
#include "game/core/event_payload.h"

#include <cstdint>
#include <functional>
#include <string>

namespace game {

/// "LOGIN": one logged step of the player's path.
class LoginArgs final : public EventPayload {
public:
    LoginType loginType{}; ///< 0 until the sender sets it (0 is no step)
    double timer = 0;      ///< seconds spent away from the game; only for CutBack
};

/// "PlayLevel": a level started or ended.
class LevelArgs final : public EventPayload {
public:
    int32_t levelid = 0;
    int64_t startTime = 0; ///< Unix seconds of the report
    int64_t endTime = 0;
    int32_t uesTime = 0;   ///< whole seconds played
    int32_t levelType = 0; ///< 1 started, 2 won, 3 lost
    int32_t roleId = 0;    ///< the hero played
    std::string high;      ///< height reached, at most two decimals; empty at the start
};

/// "UseProp" and "GetProp".
class PropArgs final : public EventPayload {
public:
    int32_t checkpointId = 0; ///< current level
    int32_t itemId = 0;       ///< a PropType value
    int32_t itemType = 0;     ///< the same PropType value
    int32_t sourceId = 0;     ///< a PropSource value
    int32_t quantity = 0;
};

/// "LogPlayerDie".
class PlayerDieArgs final : public EventPayload {
public:
    int32_t levelid = 0;
    int32_t dieType = 0; ///< 1 an obstacle, 2 the monkey
};

/// "LogGetGift".
class LogGetGiftArgs final : public EventPayload {
public:
    int32_t giftType = 0;
};

/// "StartTime": how long the steps of start-up took.
class StartupTimeArgs final : public EventPayload {
public:
    std::string initializeTime; ///< seconds with one decimal
    std::string loginTime;
    std::string verifyTime;
    std::string getDataTime;
    int32_t isInstallFacebook = 0;
};

/// "NotNet": what the no-network dialog does when it is closed or retried. Either may be empty.
class NotNetArgs final : public EventPayload {
public:
    std::function<void()> closeAction;
    std::function<void()> action;
};

/// "GameOverShowView", "GameOverShowContinue", "GameOverShowLuckyBox": the result of a run.
class OverArgs final : public EventPayload {
public:
    bool isWin = false;
    float timer = 0;
    float pro = 0; ///< the climber's height over the level's height
    bool luckyBox = false;
    int32_t dieOf = 0;
    float high = 0; ///< the climber's height at the end
};

/// The props just granted; 0 for a prop not granted.
class ClaimArgs final : public EventPayload {
public:
    int32_t lifeNum = 0;
    int32_t bananaNum = 0;
    int32_t stoneNum = 0;
    int32_t potatoNum = 0;
};

} // namespace game
