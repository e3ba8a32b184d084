#pragma once
// Ties one game (a stay in the game scene) to the player's data: the current level and hero,
// props and lives, the lucky box, the start of the game scene and the result event of a run. Also
// holds the values the climbing world and the views share during a game.

#include "game/core/event_args.h"
#include "game/core/singleton.h"

#include <memory>

namespace game {

class GameManager final : public Singleton<GameManager> {
public:
    /// The level being played (its ID).
    int GetCurrentLevelID() const;
    /// The chosen hero (its ID).
    int GetCurrentHeroID() const;
    /// Lives left.
    int CurrentLife() const;

    /// Takes one life and sends "UpdateLife" with the lives left. True when that was the last
    /// one; the lives are then set back to 1 for the next game.
    bool IsDie();
    /// Spend one prop and carry it out in the climbing world; false (and nothing else) when none
    /// is owned.
    bool UseBanana();
    bool UsePotato();
    bool UseStone();
    /// Whether this game carries a lucky box: every third game scene of the process.
    bool SpawnLuckyBox() const;
    /// Loads the scene "GameScene".
    void LoadGame();
    /// Sends the result event of an ended run: "GameOverShowLuckyBox" when the box was collected,
    /// otherwise "GameOverShowView" for a win and "GameOverShowContinue" for a loss.
    void GameOver(std::shared_ptr<OverArgs> overArgs);
    /// Sends "Report": the network layer uploads the user record.
    void Report();
    /// Gift settings from remote configuration.
    void SetGift(int showABC, float b, float c);
    /// Lucky-box thresholds from remote configuration.
    void SetLuckyBox(float a, float b, float c);

    bool showAded = false; ///< an interstitial was shown at the end of this game
    int showA = 0;         ///< gift setting (kept, not read)
    float b_Gift = 50;     ///< gift setting (kept, not read)
    float c_Gift = 50;     ///< gift setting (kept, not read)
    float HeroF = 0;       ///< the climber's progress, written every frame of a run
    float XinxinF = 0;     ///< the monkey's progress; 0 without a monkey
    float luckyboxA = 33;  ///< lucky-box thresholds
    float luckyboxB = 33;
    float luckyboxC = 34;
    float playOnceTimer = 0; ///< play time of this game in seconds
    float stopUpTime = -100; ///< game time at which the last flight ended

private:
    friend class Singleton<GameManager>;
    GameManager() = default;

    struct PropUse;
    bool UseProp(const PropUse& prop);
};

} // namespace game
