#pragma once
// The controller of the login scene, the game's first scene. It shows a loading bar with a spinning
// icon that travels along it, a percentage and the terms-of-service toggle while the SDK manager
// (on the same scene) initialises the SDK, logs the player in and has the login verified, moving
// the bar at each step. Then ShowPanel reads the player's record from the game server and applies
// it to the models, or keeps the device's own data and uploads it, reports the start-up and, once
// the bar is full, the terms are accepted and the network is reachable, loads "MainMenu". Without
// an SDK (the desktop) the scene calls ShowPanel itself when it starts.
//
// The read is repeated at once after its first two failures, then through the no-network dialog.
// Only the server's own "no record" answer starts the player afresh; any other answer that is not
// a record counts as a failure. While the read is out no record upload goes, and an upload still
// queued when the reply comes keeps the device's data (RecordUploadHold). Each idea has a file of
// its own beside it: the reply (player_info_reply) and the hold (record_upload_hold).

#include "game/sdk/login_progress.h"
#include "game/ui/scene_ctr.h"

#include "engine/base/math.h"
#include "engine/loop/routine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Button;
class FieldList;
class Image;
class Text;
class Toggle;
} // namespace engine

namespace game {

class GameInfoData;
struct PlayerInfoReply;
class RecordUploadHold;

class LoginScene final : public SceneCtr, public LoginProgress {
public:
    /// Takes whether the request failed, and the reply or the error text.
    using HttpRequestEventHandleBool = std::function<void(bool isError, const std::string& text)>;

    /// Failed reads repeated at once before the no-network dialog takes over.
    static constexpr int kSilentRetries = 2;
    /// Seconds the dialog's "cancel" waits before the next read.
    static constexpr float kRetryAfterCancel = 2;
    /// Degrees the icon turns each frame (clockwise: it rolls along the bar).
    static constexpr float kIconTurn = -15;
    static constexpr const char* kNextScene = "MainMenu";

    static void Fields(engine::FieldList& f);
    LoginScene();
    ~LoginScene() override;

    void OnAwake() override;
    void Start() override;
    void Update() override;

    void ShowPanel(const std::string& userid, int isInstallFacebook) override;
    /// Sends the player-info read.
    void GetUserInfo();
    /// The read's reply, or (`isError`) its transport failure.
    void GetUserInfoCallBack(bool isError, const std::string& data);
    /// Applies a record to the models: UserModel.InitByNet, then PlayerModel.InitByNet.
    static void InitModels(const GameInfoData& gid);
    /// The scene's own GET: `callBack` gets (true, the error text) or (false, the reply).
    engine::Routine Request(std::string url, HttpRequestEventHandleBool callBack);
    /// The no-network dialog's "cancel": the next read two seconds later.
    void GetUserInfoNetError();
    void OnToggleValueChange(bool b);
    /// The terms toggle's label: the terms of service, once the SDK is initialised.
    void OpenUrl();
    /// The debug button: from the sixth tap on, the user id and the device id.
    void OnBtnClick();

    // Scene references.
    engine::ObjRef rotateObj;
    engine::CompRef<engine::Image> loadingSlider;
    engine::CompRef<engine::Text> txtP;
    engine::CompRef<engine::Text> txt;
    engine::CompRef<engine::Toggle> tog;
    engine::CompRef<engine::Text> txtInfo;
    /// The hidden button whose taps show txtInfo.
    engine::CompRef<engine::Button> btnInfo;

    bool toGame = true;
    engine::Vector3 startPos, endPos;
    /// The shown progress, which follows `target`.
    float timer = 0;
    /// The player's data is ready.
    bool canLoad = false;
    std::string userid;
    int isInstallFacebook = 0;
    /// The engine time at the start of the last read, then that read's duration.
    float getInfoTime = 0;
    /// Failed reads in this process; never reset.
    float getUserInfoRequetNum = 0;
    int clickNum = 0;

private:
    void _RequireFields() const;
    void _OnFailure(const std::string& text);
    void _Apply(const PlayerInfoReply& reply);
    void _KeepDeviceData(const GameInfoData* serverCopy, const std::optional<std::string>& lastUpload);
    void _Ready();
    void _Leave();
    void _ShowProgress();
    engine::Routine _RetryLater();

    std::unique_ptr<RecordUploadHold> m_hold;
    int m_reads = 0;        ///< reads sent in this scene
    int m_readId = 0;       ///< the read whose reply is awaited (0: none)
    bool m_built = false;   ///< the scene's data gave every part the scene needs
    bool m_shown = false;   ///< ShowPanel has run
    bool m_leaving = false; ///< the next scene has been asked for
};

} // namespace game
