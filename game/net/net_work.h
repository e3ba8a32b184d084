#pragma once
// The game's one network component: the server configuration of both environments, the player's
// identity and the endpoints; it turns the report events of the bus into signed requests and
// delivers the reliable ones (login steps, level reports, player records) through the report
// queues. Each idea lives in a file of its own beside it: the configuration (net_config), signing
// (request_signing), the request routines (web_routines), the parameter texts (report_texts), the
// queues and their table (report_queues), the focus reports (focus_reports) and the masking of
// secrets in logs (secret_mask).

#include "game/core/event_payload.h"
#include "game/core/singleton_mono.h"
#include "game/net/focus_reports.h"
#include "game/net/report_queues.h"
#include "game/net/report_texts.h"
#include "game/net/web_routines.h"

#include "engine/loop/routine.h"
#include "engine/net/web_request.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace game {

class NetWork final : public SingletonMono<NetWork> {
public:
    static constexpr const char* kObjectName = "NetWork";

    /// Takes the reply text.
    using HttpRequestEventHandle = std::function<void(const std::string& reply)>;
    /// Takes whether the request failed, and the reply or error text.
    using HttpRequestEventHandleBool = std::function<void(bool isError, const std::string& text)>;

    static constexpr const char* kGetFailureText = WebRoutines::kGetFailureText;
    static constexpr const char* kPostFailureText = WebRoutines::kPostFailureText;
    static constexpr const char* kMobile = ReportTexts::kMobile;
    static constexpr int _gameid = 10;

    // Both environments, from the configuration file (never from code).
    std::string i_url, e_url, i_urlinfo, e_urlinfo, i_url_Verify_Login, e_url_Verify_Login;
    std::string i_url_order, e_url_order, i_url_Pay, e_url_Pay, i_key, e_key, i_pay_key, e_pay_key;
    // The selected environment.
    std::string _url, _urlinfo, _url_Verify_Login, _url_order, _url_Pay, _key, _payKey;
    // Endpoints: a path until creation, then the full URL.
    std::string _url_login = "GeneralClientServer/loginStepLog";
    std::string _url_getPlayerInfo = "GeneralClientServer/getPlayerInfo";
    std::string _url_playerInfoReport = "GeneralClientServer/playerInfoReport";
    std::string _url_startupTimeLog = "GeneralClientServer/startupTimeLog";
    std::string _url_watchingVideoLog = "GeneralClientServer/watchingVideoLog";
    std::string _url_checkpointLog = "GeneralClientServer/checkpointLog";
    std::string _url_itemConsumeLog = "GeneralClientServer/itemConsumeLog";
    std::string _url_itemGetLog = "GeneralClientServer/itemGetLog";
    std::string _url_playerDieLog = "pelvaroClientServer/playerDieLog";
    std::string _url_giftLog = "pelvaroClientServer/giftLog";

    // The player's identity; the SDK manager sets it after the SDK login.
    std::string userid = "userXXXXX";
    std::string uniqueId = "test";
    std::string deviceId = "test";
    std::string regions = "CN";
    std::string abtest = "abtest";
    const std::string& UserID() const { return userid; }
    void SetUserID(std::string value) { userid = std::move(value); }
    const std::string& UniqueId() const { return uniqueId; }
    void SetUniqueId(std::string value) { uniqueId = std::move(value); }
    const std::string& DeviceId() const { return deviceId; }
    void SetDeviceId(std::string value) { deviceId = std::move(value); }
    const std::string& Area() const { return regions; }
    void SetArea(std::string value) { regions = std::move(value); }
    const std::string& AbTest() const { return abtest; }
    void SetAbTest(std::string value) { abtest = std::move(value); }
    int DevOs() const { return ReportTexts::kDevOs; }
    std::string Version() const;
    /// The identity and app values of this moment, as a report made now carries them.
    ReportIdentity Identity() const;

    // --- signing and requests ---

    /// The lowercase hexadecimal MD5 of data + time + key.
    static std::string GetSign(std::string_view data, std::string_view time, std::string_view key);
    /// url?g=10&time=T&data=<data URL-encoded>&sign=<GetSign(data, T, _key)>.
    std::string GetUrl(std::string_view url, std::string_view time, std::string_view data) const;
    static std::string UrlEncode(std::string_view text);
    /// A URL or log line fit for a log or a trace: every login token sent so far and every
    /// signature replaced by "***".
    static std::string MaskUrl(std::string_view url);

    /// Starts the GET routine for `url`; `json` is ignored; `callBack` may be empty.
    void PostUrl(std::string url, std::string json, HttpRequestEventHandle callBack);
    /// The GET routine: the reply (or the 27-zero text on failure) goes to `callBack`; a status-0
    /// reply also sends "NetError" with its "errorcode", spaced (WebRoutines).
    engine::Routine Request(std::string url, std::string json, HttpRequestEventHandle callBack);
    /// The form-post routine (the order check): the reply, or the failure text, goes to `callBack`.
    engine::Routine Post(std::string url, engine::WebForm form, HttpRequestEventHandle callBack);
    /// Sends "NetError" with a MessageArgs holding `str`.
    void ShowError(const std::string& str);

    // --- the requests; each takes the time stamp, builds its parameter text, signs and sends ---

    void Login(LoginType loginType, HttpRequestEventHandle callBack, int timer);
    void Level(int levelid, int64_t startTime, int64_t endTime, int levelTime, int state,
               const std::string& high, const std::string& roleid, HttpRequestEventHandle callBack);
    void GetPropLog(int levelid, int itemid, int itemtype, int sourceid, int num,
                    HttpRequestEventHandle callBack);
    void UsePropLog(int levelid, int itemid, int itemtype, int sourceid, int num,
                    HttpRequestEventHandle callBack);
    void WatchingVideo(int type, int obj, int isFinish, HttpRequestEventHandle callback);
    void StartTime(const std::string& initializeTime, const std::string& loginTime,
                   const std::string& verifyTime, const std::string& getDataTime,
                   const std::string& isInstallFacebook, HttpRequestEventHandle callback);
    void LogPlayerDie(int levelid, int dieType, HttpRequestEventHandle callback);
    void LogGetGift(int giftType, HttpRequestEventHandle callback);
    void ReportUserInfo(const std::string& userid, const std::string& json, HttpRequestEventHandle callBack);
    /// The login verification at the SDK account server; from then on `sid` is masked in logs.
    void VerifyLogin(const std::string& sid, int pf_id, const std::string& channel_id,
                     HttpRequestEventHandle callback);
    /// The order creation at the SDK order server.
    void RequestOrder(const std::string& productCode, const std::string& money,
                      HttpRequestEventHandle callback);
    /// The payment confirmation: a form post signed with the pay key.
    void VerifyOrder(const std::string& gameOrderId, const std::string& amount, const std::string& currency,
                     const std::string& goodsId, HttpRequestEventHandle callback);

    // --- the report events (observers, registered at creation) ---

    void ReportUserInfo(const PayloadPtr& obj);
    void OnLevelEvent(const PayloadPtr& obj);
    void Login(const PayloadPtr& obj);
    void OnStartBattle(const PayloadPtr& obj);
    void VideoComplete(const PayloadPtr& obj);
    void GetPropLog(const PayloadPtr& obj);
    void UsePropLog(const PayloadPtr& obj);
    void StartTime(const PayloadPtr& obj);
    void LogPlayerDie(const PayloadPtr& obj);
    void LogGetGift(const PayloadPtr& obj);

    /// The comeback check when focus returns: OpenApp, OpenGame when due, and always CutBack.
    void SetTimeDifference();

    static constexpr const char* kOpenAppTimeKey = FocusReports::kOpenAppTimeKey;
    static constexpr const char* kOpenGameTimeKey = FocusReports::kOpenGameTimeKey;
    static constexpr const char* kFirstBattleKey = "FirstBattleXXXXXXXXXXX";

    /// The three report queues (m_ReportGameInfoData, m_ReportLevelLog, m_ReportLoginArgs).
    ReportQueues m_queues;
    /// The open times and the state of the focus reports.
    FocusReports m_focus;

    /// Reads the configuration, the stored open times and the queued reports, and observes the
    /// report events from then on.
    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;
    ~NetWork() override;

private:
    void _ReadConfig();
    void _Observe();
    void _Pump();
    void _Send(ReportQueue& queue, const std::string& url);
    void _QueueLogin(const LoginStep& step);

    WebRoutines m_web;
    bool m_observing = false;
};

} // namespace game
