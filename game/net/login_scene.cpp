/*
 * Drives the loading bar, reads the player's record and goes on to the next scene when both are
 * done. OnAwake checks and wires the scene references, and ShowPanel starts the read. The reply
 * travels from Request through a lambda that compares read numbers to GetUserInfoCallBack, which
 * repeats a failed read through _OnFailure or fills the models through _Apply or _KeepDeviceData.
 * _Ready then sets canLoad and the final target, the values through which the reply side steers
 * Update.
 */
#include "game/net/login_scene.h"

#include "game/actors/game_music.h"
#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/core/event_name.h"
#include "game/core/send_login.h"
#include "game/core/while_alive.h"
#include "game/data/date_time.h"
#include "game/data/game_info_data.h"
#include "game/data/json_mapper.h"
#include "game/data/player_model.h"
#include "game/data/user_model.h"
#include "game/net/logw.h"
#include "game/net/net_work.h"
#include "game/net/player_info_reply.h"
#include "game/net/record_upload_hold.h"
#include "game/net/request_signing.h"
#include "game/net/secret_mask.h"
#include "game/sdk/sdk_mgr.h"
#include "game/ui/scene_loading.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/loop/time.h"
#include "engine/net/web_request.h"
#include "engine/object/component_registry.h"
#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// A warning in the on-screen log and in the engine's log.
void Warn(const std::string& text) {
    // Logw::Log stores text as it gets it, so the masking is done here, once for both logs; code
    // that calls Logw::Log directly has to mask for itself, as GetUserInfoCallBack does.
    const std::string masked = SecretMask::Apply(text);
    engine::Log::Warn("{}", masked);
    Logw::Log(masked);
}

// The engine time that the on-screen log's steps carry.
std::string EngineTime() {
    return fmt::format("{}", engine::Time::time());
}

// Seconds as the start-up report writes them: one decimal.
std::string OneDecimal(float seconds) {
    return fmt::format("{:.1f}", seconds);
}

} // namespace

void LoginScene::Fields(engine::FieldList& f) {
    BaseFields(f);
    f.Add("rotateObj", &LoginScene::rotateObj)
        .Add("loadingSlider", &LoginScene::loadingSlider)
        .Add("txtP", &LoginScene::txtP)
        .Add("txt", &LoginScene::txt)
        .Add("tog", &LoginScene::tog)
        .Add("txtInfo", &LoginScene::txtInfo)
        .Add("btnInfo", &LoginScene::btnInfo);
}

LoginScene::LoginScene() = default;
LoginScene::~LoginScene() = default;

// --- creation and start ---

void LoginScene::_RequireFields() const {
    const std::pair<const char*, bool> fields[] = {
        {"rotateObj", static_cast<bool>(rotateObj)},
        {"loadingSlider", static_cast<bool>(loadingSlider)},
        {"txtP", static_cast<bool>(txtP)},
        {"txt", static_cast<bool>(txt)},
        {"tog", static_cast<bool>(tog)},
        {"txtInfo", static_cast<bool>(txtInfo)},
        {"btnInfo", static_cast<bool>(btnInfo)},
    };
    for (const auto& [name, set] : fields)
        if (!set)
            throw engine::EngineError(std::string("the login scene's LoginScene has no \"") + name + "\"");
}

void LoginScene::OnAwake() {
    SceneCtr::OnAwake();
    RegisterLoginProgress();
    _RequireFields();
    // The network component observes the bus from its creation: the login steps of ShowPanel reach
    // it even when ShowPanel runs in this scene's first frame.
    NetWork::Instance();
    // (The screen stays awake: the desktop's window keeps the screen saver off while it is open.)
    loadingSlider->fillAmount = 0;
    txt->gameObject()->SetActive(false);
    toGame = true;
    // The toggle starts on, matching toGame and the hidden txt. It is set without notifying and
    // before the listener is added, so this setup does not run OnToggleValueChange.
    tog->SetIsOnWithoutNotify(true);
    tog->onValueChanged.RemoveAllListeners();
    tog->onValueChanged.AddListener(WhileAlive(this, [this](bool b) { OnToggleValueChange(b); }));
    engine::Transform* label = tog->gameObject()->transform().Find("Label");
    engine::Button* labelButton = label ? label->gameObject()->GetComponent<engine::Button>() : nullptr;
    if (!labelButton)
        throw engine::EngineError("the login scene's terms toggle has no button on its child \"Label\"");
    labelButton->onClick.AddListener(WhileAlive(this, [this] { OpenUrl(); }));
    btnInfo->onClick.AddListener(WhileAlive(this, [this] { OnBtnClick(); }));
    // Set last: a throw from _RequireFields or from the label check leaves it false, and Start and
    // Update then return before they touch an unset reference.
    m_built = true;
}

void LoginScene::Start() {
    if (!m_built) return; // the error of the scene's data is logged: nothing to show
    const engine::Transform* bar = loadingSlider->gameObject()->transform().parent();
    const auto* barRect = bar ? bar->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    // The icon's path in local x is centred on zero: a bar 600 wide gives -300 to 300. Without a
    // RectTransform the width is 0 and both ends coincide.
    const float w = barRect ? barRect->rect().width : 0;
    const float y = rotateObj->transform().localPosition().y;
    startPos = {-w / 2, y, 0};
    endPos = {w / 2, y, 0};
    // Without an SDK no chain calls ShowPanel: the desktop player goes on at once.
    if (SDKMgr::IsSdkAbsent()) ShowPanel(NetWork::Instance().UserID(), 3);
}

// --- the login verified: the player's record ---

void LoginScene::ShowPanel(const std::string& id, int facebook) {
    if (m_shown) {
        Warn("LoginScene: ShowPanel once more is ignored; the record is read once");
        return;
    }
    m_shown = true;
    userid = id;
    isInstallFacebook = facebook;
    GetUserInfo();
    NetWork& net = NetWork::Instance();
    Logw::Log(net.UserID());
    const DateTime now = DateTime::Now();
    if (net.m_focus.TakeOpenApp(now)) SendLogin(LoginType::OpenApp);
    // TakeOpenGame has to stand first: it also stores the open-game time when the step is due, and
    // behind IsFristPlayGame it would be skipped, time and all, whenever that returned false.
    if (net.m_focus.TakeOpenGame(now) && UserModel::Instance().IsFristPlayGame())
        SendLogin(LoginType::OpenGame);
    PlayGameMusic();
}

void LoginScene::GetUserInfo() {
    // One read at a time: GetUserInfoCallBack sets m_readId back to 0, and until then a second
    // call is refused, which also keeps m_hold from being replaced under a running read.
    if (m_readId != 0) {
        Warn("LoginScene: the player's record is being read already");
        return;
    }
    Logw::Log("GetUserInfo");
    NetWork& net = NetWork::Instance();
    const std::string url = net.GetUrl(net._url_getPlayerInfo, RequestSigning::Stamp(), "userId=" + userid);
    getInfoTime = engine::Time::time();
    // The hold is made before the request starts, so no record upload can slip in between;
    // GetUserInfoCallBack later asks it what was queued.
    m_hold = std::make_unique<RecordUploadHold>(net, userid);
    // Numbers start at 1 because 0 means that no read is awaited. The lambda keeps its own copy:
    // once read 1 is answered and read 2 sent, a second reply to 1 finds 2 here and is dropped.
    const int read = m_readId = ++m_reads;
    StartRoutine(Request(url, [this, read](bool isError, const std::string& text) {
        if (read != m_readId) {
            Warn("LoginScene: a reply to an earlier read is ignored");
            return;
        }
        GetUserInfoCallBack(isError, text);
    }));
}

// Both arguments are taken by value: the coroutine goes on after GetUserInfo has returned, when
// that method's local url is gone. The callback is called once, with either the error or the reply
// text.
engine::Routine LoginScene::Request(std::string url, HttpRequestEventHandleBool callBack) {
    engine::WebRequest request = engine::WebRequest::Get(url);
    co_await request;
    if (request.failed()) {
        if (callBack) callBack(true, request.error());
        co_return;
    }
    if (callBack) callBack(false, request.text());
}

void LoginScene::GetUserInfoCallBack(bool isError, const std::string& data) {
    Logw::Log(
        SecretMask::Apply(fmt::format("GetUserInfoCallBack: {}___{}", isError ? "True" : "False", data)));
    // Cleared before the outcome is handled, because _OnFailure may call GetUserInfo at once and
    // its guard would refuse the retry while a read is marked as awaited.
    m_readId = 0;
    // Both answers come from the hold and must be taken before it is reset. It is released before
    // the outcome is handled, since a retry makes a new one and other paths send Report for an
    // upload.
    const bool uploadPending = m_hold && m_hold->UploadPending();
    const std::optional<std::string> lastUpload = m_hold ? m_hold->NewestRecord() : std::nullopt;
    m_hold.reset();
    if (canLoad) {
        Warn("LoginScene: the player's data is ready; a later reply is ignored");
        return;
    }
    if (isError) {
        _OnFailure(data);
        return;
    }
    const PlayerInfoReply reply = PlayerInfoReply::Read(data, userid);
    if (reply.kind == PlayerInfoReply::Kind::Failure) {
        _OnFailure(reply.detail);
        return;
    }
    // Checked after failures are out, so a failed read is repeated even with an upload queued. A
    // queued upload outranks the remaining kinds, NoRecord included: the device's data is then
    // kept instead of starting the player afresh.
    if (uploadPending) {
        // The queued upload holds progress the server has not seen: its copy is older.
        Warn("LoginScene: an upload of the player's record is still queued; the device's data is kept "
             "and uploaded again instead of the server's copy");
        _KeepDeviceData(reply.record ? &*reply.record : nullptr, lastUpload);
    } else {
        _Apply(reply);
    }
    _Ready();
}

void LoginScene::_OnFailure(const std::string& text) {
    SDKMgr::ShowToast(text);
    canLoad = false;
    ++getUserInfoRequetNum;
    Warn(fmt::format("LoginScene: the player's record could not be read ({}): {}", getUserInfoRequetNum,
                     text));
    // Failures 1 and 2 repeat the read here; the third and later ones raise the dialog, as the
    // count is not reset.
    if (getUserInfoRequetNum <= kSilentRetries) {
        GetUserInfo();
        return;
    }
    auto dialog = std::make_shared<NotNetArgs>();
    dialog->closeAction = WhileAlive(this, [this] { GetUserInfoNetError(); });
    dialog->action = WhileAlive(this, [this] { GetUserInfo(); });
    Dispatcher::Instance().Notify(EventName::NotNet, dialog);
}

void LoginScene::_Apply(const PlayerInfoReply& reply) {
    using Kind = PlayerInfoReply::Kind;
    switch (reply.kind) {
    case Kind::Record:
        Logw::Log("ToObject--" + EngineTime());
        Logw::Log("ToObject--" + EngineTime());
        // A non-empty detail does not reject the record, it only adds a warning. The dereference
        // below relies on a reply of this kind carrying a record.
        if (!reply.detail.empty())
            Warn("LoginScene: the server's record holds values the game cannot use, set right: " +
                 reply.detail);
        InitModels(*reply.record);
        Logw::Log("InitModels--" + EngineTime());
        Logw::Log("拉取成功--" + EngineTime());
        return;
    case Kind::Unreadable:
        Logw::Log("更新");
        Warn("LoginScene: the server's record cannot be read (" + reply.detail +
             "); the device's data is kept");
        _KeepDeviceData(nullptr, std::nullopt);
        return;
    case Kind::NoRecord:
        Logw::Log("没有用户信息 上传 信息  " + EngineTime());
        InitModels(GameInfoData());
        Dispatcher::Instance().Notify(EventName::Report);
        return;
    case Kind::Failure:
        return; // handled by the caller
    }
}

void LoginScene::_KeepDeviceData(const GameInfoData* serverCopy,
                                 const std::optional<std::string>& lastUpload) {
    GameInfoData gid;
    gid.SaveData();
    // The models hold a copy applied at an earlier login in memory only: after a restart the
    // record the device last uploaded is its newest state.
    if (lastUpload) {
        // The assignment happens only when FromJson succeeds, so a queued text it cannot read
        // leaves gid as SaveData left it.
        try {
            gid = GameInfoData::FromJson(*lastUpload);
            PlayerInfoReply::Clamp(gid); // a stored list is checked as it is read
        } catch (const JsonMapError& e) {
            Warn(std::string("LoginScene: the queued upload cannot be read (") + e.what() +
                 "); the models' data is kept");
        }
    }
    // The record was made when the server first stored it; before the login the user model knows
    // no creation time (the zero date), so a record the server cannot tell starts now.
    const std::optional<DateTime> created = DateTime::Parse(gid.CrateTime());
    if (serverCopy)
        gid.SetCrateTime(serverCopy->CrateTime());
    else if (!created || *created == DateTime())
        gid.SetCrateTime(DateTime::Now().ToString());
    InitModels(gid);
    Dispatcher::Instance().Notify(EventName::Report);
}

void LoginScene::InitModels(const GameInfoData& gid) {
    UserModel::Instance().InitByNet(gid);
    PlayerModel::Instance().InitByNet(gid);
}

void LoginScene::_Ready() {
    // Turns the start time into a duration, so it may run once per read: started at 4.0 and ready
    // at 5.5 gives 1.5, which _Leave reports. The canLoad check in GetUserInfoCallBack keeps a
    // later reply from subtracting again.
    getInfoTime = engine::Time::time() - getInfoTime;
    canLoad = true;
    target = 1;
}

void LoginScene::GetUserInfoNetError() {
    StartRoutine(_RetryLater());
}

engine::Routine LoginScene::_RetryLater() {
    co_await engine::WaitSeconds{kRetryAfterCancel};
    GetUserInfo();
}

// --- every frame: the bar, and the way on ---

void LoginScene::Update() {
    if (m_leaving || !m_built) return;
    const bool reachable =
        engine::SystemInfo::internetReachability() != engine::NetworkReachability::NotReachable;
    // The fill tested here was set by an earlier frame's _ShowProgress, so the scene is left one
    // frame after the bar fills at the earliest.
    if (reachable && loadingSlider->fillAmount >= 1 && toGame && canLoad) _Leave();
    _ShowProgress();
}

void LoginScene::_Leave() {
    m_leaving = true;
    engine::Transform& icon = rotateObj->transform();
    icon.SetLocalRotation(0);
    icon.SetLocalPosition(endPos);
    txtP->text = "100%";
    loadingSlider->fillAmount = 1;

    UserModel& user = UserModel::Instance();
    if (user.ShowNotNetNum() > 0) {
        Dispatcher::Instance().Notify(EventName::ReportNotNetNum,
                                      Dispatcher::Param::Of(user.ShowNotNetNum()));
        user.SetShowNotNetNum(0);
    }
    auto times = std::make_shared<StartupTimeArgs>();
    times->initializeTime = OneDecimal(sdkInitTime);
    times->loginTime = OneDecimal(sdkLoginTime);
    times->verifyTime = OneDecimal(veriflLoginTime);
    times->getDataTime = OneDecimal(getInfoTime);
    times->isInstallFacebook = isInstallFacebook;
    Dispatcher::Instance().Notify(EventName::StartTime, times);
    LoadExistingScene(kNextScene);
}

void LoginScene::_ShowProgress() {
    // A frame covers a share of the remaining way: from 0.5 towards 1, a frame of 0.1 s gives 0.5
    // + 0.5 * 0.3 = 0.65. The cap keeps the share at the whole way for frames longer than a third
    // of a second.
    timer = engine::mathf::Lerp(timer, target, std::min(engine::Time::deltaTime() * 3, 1.0f));
    // The steps shrink as the bar nears target and might not reach 1, which Update waits for; past
    // 0.95 the rest is skipped.
    if (timer > 0.95f) timer = 1;
    const float fill = timer;
    loadingSlider->fillAmount = fill;
    txtP->text = std::to_string(static_cast<int>(fill * 100)) + "%";
    engine::Transform& icon = rotateObj->transform();
    icon.SetLocalRotation(std::fmod(icon.localRotation() + kIconTurn, 360.0f));
    icon.SetLocalPosition(engine::Vector3::Lerp(startPos, endPos, fill));
}

// --- the toggle, its label and the debug button ---

void LoginScene::OnToggleValueChange(bool b) {
    toGame = b;
    txt->gameObject()->SetActive(!b);
}

void LoginScene::OpenUrl() {
    // target is tested rather than timer, so the label works as soon as the login step is reached
    // and not when the bar has caught up.
    if (target >= 0.3f) SDKMgr::ShowTermsOfService();
}

void LoginScene::OnBtnClick() {
    ++clickNum;
    if (clickNum >= 6)
        txtInfo->text = NetWork::Instance().UserID() + "\n" + engine::SystemInfo::deviceUniqueIdentifier();
}

} // namespace game
