#pragma once
// The game's one network component: the server configuration of both environments, the player's
// identity, the endpoints; signed request URLs; requests run as routines; the report events of the
// bus turned into reports; and three report queues delivered one element at a time until the
// server confirms each. The queues are kept in the preferences database, so that reports not yet
// confirmed when the game ends are sent after the next start.

#include "game/core/event_args.h"
#include "game/core/event_payload.h"
#include "game/core/singleton_mono.h"
#include "game/data/date_time.h"
#include "game/data/game_info_data.h"
#include "game/net/report_queue_store.h"

#include "engine/loop/routine.h"
#include "engine/net/web_request.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// One queued player-record upload.
struct ReportGameInfoData {
    GameInfoData m___gid;
    int64_t storeId = 0; ///< its row in the queue table (0: kept in memory only)
};

/// One queued level report.
struct ReportLevelLog {
    std::shared_ptr<LevelArgs> m_LevelArgs;
    int64_t storeId = 0;
};

/// One queued login step.
struct QueuedLoginArgs {
    std::shared_ptr<LoginArgs> args;
    int64_t storeId = 0;
};

class NetWork final : public SingletonMono<NetWork> {
public:
    static constexpr const char* kObjectName = "NetWork";

    /// Takes the reply text.
    using HttpRequestEventHandle = std::function<void(const std::string& reply)>;
    /// Takes whether the request failed, and the reply or error text.
    using HttpRequestEventHandleBool = std::function<void(bool isError, const std::string& text)>;

    /// What a failed GET hands its callback: 27 zeros, so that position 10 is 0.
    static constexpr const char* kGetFailureText = "000000000000000000000000000";
    /// What a failed form post hands its callback.
    static constexpr const char* kPostFailureText = "yandanshibaishibaishibai";
    /// The fixed placeholder mobile number of every login step.
    static constexpr const char* kMobile = "13800000000";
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
    int DevOs() const { return 1; }
    std::string Version() const;

    // --- signing and requests ---

    /// The lowercase hexadecimal MD5 of data + time + key.
    static std::string GetSign(std::string_view data, std::string_view time, std::string_view key);
    /// url?g=10&time=T&data=<data URL-encoded>&sign=<GetSign(data, T, _key)>.
    std::string GetUrl(std::string_view url, std::string_view time, std::string_view data) const;
    /// UTF-8 bytes; letters, digits and - _ . ! * ( ) copied, a space as +, any other byte as %xx
    /// with lowercase hexadecimal digits.
    static std::string UrlEncode(std::string_view text);
    /// `url` for the log: the values of "sign" and of the login token "sid" (inside "data") are
    /// replaced by "***".
    static std::string MaskUrl(std::string_view url);

    /// Starts the GET routine for `url`; `json` is ignored; `callBack` may be empty.
    void PostUrl(std::string url, std::string json, HttpRequestEventHandle callBack);
    /// The GET routine: the reply (or the 27-zero text on failure) goes to `callBack`; a status-0
    /// reply also sends "NetError" with its "errorcode".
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
    /// The login verification at the SDK account server.
    void VerifyLogin(const std::string& sid, int pf_id, const std::string& channel_id,
                     HttpRequestEventHandle callback);
    /// The order creation at the SDK order server.
    void RequestOrder(const std::string& productCode, const std::string& money,
                      HttpRequestEventHandle callback);
    /// The payment confirmation: a form post signed with the pay key.
    void VerifyOrder(const std::string& gameOrderId, const std::string& amount, const std::string& currency,
                     const std::string& goodsId, HttpRequestEventHandle callback);

    // --- the report events (observers, registered at Start) ---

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

    // --- queues ---

    std::deque<ReportGameInfoData> m_ReportGameInfoData;
    std::deque<ReportLevelLog> m_ReportLevelLog;
    std::deque<QueuedLoginArgs> m_ReportLoginArgs;
    bool isReporGameInfoing = false;
    bool isReproLevelLoging = false;
    bool isReproLoging = false;

    // --- state of the focus reports ---

    DateTime _openAppTime;
    DateTime _openGameTime;
    DateTime backGroundTime; ///< the zero date until focus is first lost
    bool background = false;
    bool send = false;

    static constexpr const char* kOpenAppTimeKey = "_openAppTime";
    static constexpr const char* kOpenGameTimeKey = "_openGameTime";
    static constexpr const char* kFirstBattleKey = "FirstBattleXXXXXXXXXXX";

    /// Every request started (method and masked URL), for the headless runner's trace.
    struct RequestEvent {
        std::string method;
        std::string url;
    };
    static inline std::vector<std::function<void(const RequestEvent&)>> onRequest;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;
    ~NetWork() override;

private:
    void _ReadConfig();
    void _LoadQueues();
    void _Pump();
    void _CheckCloseGame();
    void _QueueLogin(LoginType type, double timer = 0);
    void _QueueLevel(std::shared_ptr<LevelArgs> args);
    void _QueueGameInfo(GameInfoData gid);
    void _Forget(int64_t storeId);
    void _SendLogged(const std::string& url);
    static int _CutTimer(double timer);

    std::unique_ptr<ReportQueueStore> m_store;
    bool m_observing = false;
};

} // namespace game
