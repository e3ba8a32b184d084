#pragma once
// The owner of the climbing world of the game scene. When it starts it builds the level: the sky,
// the ground, the pillar with its ruler, the climber, the branches and (every third game) the lucky
// box. Then it runs the run: the start delay, the win line, the bird's fly-bys, the monkey that is
// sent after the climber, the props, the hits and the end of the run.

#include "engine/base/math.h"
#include "engine/loop/routine.h"
#include "engine/object/component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class FieldList;
class Template;
class Texture;
} // namespace engine

namespace game {

class MonkeyController;

class ClimbManager final : public engine::Component {
public:
    static constexpr int Z_ORDER_BACKGROUND = -15;
    static constexpr int Z_ORDER_GROUND = -14;
    static constexpr int Z_ORDER_BASE_GROUND = -13;
    static constexpr int Z_ORDER_PILLARS = -12;
    static constexpr int Z_ORDER_METRE = 988;
    static constexpr int Z_ORDER_NUMBER = 1000;
    static constexpr float kStartDelay = 4.1f;
    static constexpr int kDieByObstacle = 1;
    static constexpr int kDieByMonkey = 2;

    /// The game scene's climbing world, or nullptr outside the game scene.
    static ClimbManager* GetInstance() { return s_instance; }
    static void Fields(engine::FieldList& f);

    void Awake() override { s_instance = this; }
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    engine::GameObject* GetPlayer() const { return m_player.Get(); }
    bool GetIsPlaying() const { return m_isPlaying; }
    float GetMaxPillarsHeight() const { return m_curHeight; }
    float GetCurHeight() const { return m_curHeight; }
    /// How far the sky follows the view: 1 - (sky height - view height) / (pillar top + half view).
    float GetBackgroundMovePercent() const;

    /// Takes a life after a hit; true when that ended the game. Once the run is over a hit takes
    /// nothing and is reported as the end it came after.
    bool TryPlayerDie(int dieType);
    /// True from the end of a run (won or lost) until a bought continue resumes it: nothing that
    /// happens meanwhile (a late hit, a pending revival, a win check) may end the run again.
    bool IsRunOver() const { return m_isOver; }
    void SetPlayerDiePos(engine::Vector3 pos) { m_playerDiePos = pos; }
    /// Resumes the run after a survived hit or a bought continue.
    void ContinueGame();
    /// The height the climber has reached: where a hit found it while it is knocked away.
    float ClimbedY() const;
    void CollideLuckBox() { m_haveCollideLuckBox = true; }
    /// Carry out a prop that GameManager has taken from the inventory.
    void UseStone();
    void UseBanana();
    void UseFly();

    // Read by tests and the headless runner.
    engine::GameObject* monkey() const { return m_goMonkey.Get(); }
    engine::GameObject* bird() const { return m_goBird.Get(); }
    int sceneryIndex() const { return m_indexEnv; }
    int gameHeight() const { return m_intGameHeight; }
    bool luckBoxCollected() const { return m_haveCollideLuckBox; }
    int birdFlybysStarted() const { return m_curShowBirTime; }
    bool isShowingBird() const { return m_isShowingBird; }
    int bananasDropped() const { return m_bananasDropped; }
    int stonesDropped() const { return m_stonesDropped; }

private:
    void _InitData();
    void _InitUI();
    void _CreateNum();
    void _CreateGround();
    void _CreateBaseGround();
    void _CreateBackground();
    void _CreateBottom();
    void _CreateMiddle();
    void _CreateTop();
    void _CreateOnePillars(const std::string& picName, const std::string& name, int occpyLength,
                           float metreOffsetY);
    void _GetNumSprite(int num, engine::Vector3 pos, engine::Transform* parent);
    void _CreatePlayer();
    void _CreateBranchs();
    void _CreateLuckBox();

    bool _CheckWin();
    void _CaculateShowBird();
    void _UpdateMonkeyAndProgress();
    engine::Routine _StartDelay();
    engine::Routine _ShowBird();
    engine::Routine _WaitAndCreateMonkey();
    engine::Routine _GameOver(bool isWin, float delay);
    engine::GameObject* DropProp(const std::shared_ptr<engine::Template>& prop);
    engine::Vector3 MonkeySpawn() const;
    engine::Transform* FrontLayer() const;

    static inline ClimbManager* s_instance = nullptr;

    // Set in the scene file.
    engine::ObjRef m_frontLayer;
    engine::ObjRef m_background;
    std::vector<std::shared_ptr<engine::Template>> m_playerTemplates;
    std::shared_ptr<engine::Template> m_monkeyTemplate;
    std::shared_ptr<engine::Template> m_stoneTemplate;
    std::shared_ptr<engine::Template> m_bananaTemplate;
    std::shared_ptr<engine::Template> m_boxTemplate;

    engine::ObjRef m_player;
    engine::ObjRef m_goMonkey;
    engine::CompRef<MonkeyController> m_monkeyController;
    engine::ObjRef m_goStone;
    engine::ObjRef m_goBanana;
    engine::ObjRef m_goBird;
    bool m_isPlaying = false;
    bool m_isOver = false;
    float m_curHeight = 0;
    int m_intGameHeight = 0;
    float m_bgHeight = 0;
    std::shared_ptr<engine::Texture> m_metre;
    std::shared_ptr<engine::Texture> m_textureNum;
    int m_showBirdTime = 0;
    int m_curShowBirTime = 0;
    bool m_isShowingBird = false;
    int m_intHeight = 0;
    engine::Vector3 m_playerDiePos{};
    bool m_haveCreateMonkey = false;
    bool m_haveCollideLuckBox = false;
    int m_indexEnv = 1;
    float m_size = 0;
    int m_bananasDropped = 0;
    int m_stonesDropped = 0;
};

} // namespace game
