/*
 * Turns game events into signed web requests along two routes. Login steps, level reports and
 * player records become queued texts, which Update sends from the head of each queue when due,
 * handing the reply back to the queue. The other events are sent at once with an empty callback,
 * so their replies are not looked at here. Awake has to run before any request, because it loads
 * the servers and keys and turns the endpoint paths into full URLs. Both routes read the identity
 * fields when the text is built and the key when the request is signed.
 */
#include "game/net/net_work.h"

#include "game/core/dispatcher.h"
#include "game/core/event_args.h"
#include "game/core/event_name.h"
#include "game/data/game_info_data.h"
#include "game/data/stored_values.h"
#include "game/data/user_model.h"
#include "game/net/logw.h"
#include "game/net/net_config.h"
#include "game/net/request_signing.h"
#include "game/net/secret_mask.h"
#include "game/net/util_tools.h"

#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/loop/engine.h"
#include "engine/prefs/prefs.h"

namespace game {

namespace {

// The one clock for the queues: _Send uses it both to ask for a due report and to hand over a
// reply, so the two times can be compared.
double RealNow() {
    return engine::Engine::Current().clock().realtimeSinceStartup();
}

// Taken anew for each request. The signature and the request must carry the same text, so a caller
// takes the stamp once and passes it on.
std::string Stamp() {
    return RequestSigning::Stamp();
}

} // namespace

NetWork::~NetWork() = default;

std::string NetWork::Version() const {
    return engine::SystemInfo::appVersion();
}

// The values are matched by position. All six are strings, so the compiler would not notice two of
// them being swapped; keep this order in step with ReportIdentity.
ReportIdentity NetWork::Identity() const {
    return {userid, uniqueId, deviceId, abtest, regions, Version()};
}

// --- signing ---

std::string NetWork::GetSign(std::string_view data, std::string_view time, std::string_view key) {
    return RequestSigning::GetSign(data, time, key);
}

std::string NetWork::UrlEncode(std::string_view text) {
    return RequestSigning::UrlEncode(text);
}

// Signs with _key for every GET, including those to the SDK account and order servers. Only
// VerifyOrder signs with _payKey, and it does not come through here.
std::string NetWork::GetUrl(std::string_view url, std::string_view time, std::string_view data) const {
    return RequestSigning::SignedUrl(url, _gameid, time, data, _key);
}

std::string NetWork::MaskUrl(std::string_view url) {
    return SecretMask::Apply(url);
}

// --- requests ---

void NetWork::PostUrl(std::string url, std::string json, HttpRequestEventHandle callBack) {
    // The reply comes back through callBack, not as a return value. The whole message is already
    // in the URL, which is why the callers in this class pass an empty json.
    StartRoutine(Request(std::move(url), std::move(json), std::move(callBack)));
}

engine::Routine NetWork::Request(std::string url, std::string /*json*/, HttpRequestEventHandle callBack) {
    return m_web.Get(std::move(url), std::move(callBack));
}

engine::Routine NetWork::Post(std::string url, engine::WebForm form, HttpRequestEventHandle callBack) {
    return m_web.Post(std::move(url), std::move(form), std::move(callBack));
}

void NetWork::ShowError(const std::string& str) {
    WebRoutines::ShowError(str);
}

// The direct form of a login step: the reply goes to the caller and the step does not enter
// m_ReportLoginArgs. The timer is used as given, whereas _QueueLogin passes it through CutTimer
// first.
void NetWork::Login(LoginType loginType, HttpRequestEventHandle callBack, int timer) {
    const std::string data = ReportTexts::Login(Identity(), engine::SystemInfo::operatingSystem(),
                                                static_cast<int32_t>(UtilTools::GetTimestamp()),
                                                UserModel::Instance().OpenNum(), loginType, timer);
    PostUrl(GetUrl(_url_login, Stamp(), data), "", std::move(callBack));
}

// Builds the same text as OnLevelEvent, but sends it at once without a place in m_ReportLevelLog.
void NetWork::Level(int levelid, int64_t startTime, int64_t endTime, int levelTime, int state,
                    const std::string& high, const std::string& roleid, HttpRequestEventHandle callBack) {
    const std::string data =
        ReportTexts::Level(Identity(), levelid, startTime, endTime, levelTime, state, high, roleid);
    PostUrl(GetUrl(_url_checkpointLog, Stamp(), data), "", std::move(callBack));
}

void NetWork::GetPropLog(int levelid, int itemid, int itemtype, int sourceid, int num,
                         HttpRequestEventHandle callBack) {
    const std::string data = ReportTexts::Prop(Identity(), levelid, itemid, itemtype, sourceid, num);
    // Gains and uses share one parameter text, so the endpoint alone tells the server which of the
    // two this is.
    PostUrl(GetUrl(_url_itemGetLog, Stamp(), data), "", std::move(callBack));
}

void NetWork::UsePropLog(int levelid, int itemid, int itemtype, int sourceid, int num,
                         HttpRequestEventHandle callBack) {
    const std::string data = ReportTexts::Prop(Identity(), levelid, itemid, itemtype, sourceid, num);
    PostUrl(GetUrl(_url_itemConsumeLog, Stamp(), data), "", std::move(callBack));
}

void NetWork::WatchingVideo(int type, int obj, int isFinish, HttpRequestEventHandle callback) {
    const std::string data = ReportTexts::WatchingVideo(Identity(), type, obj, isFinish);
    PostUrl(GetUrl(_url_watchingVideoLog, Stamp(), data), "", std::move(callback));
}

void NetWork::StartTime(const std::string& initializeTime, const std::string& loginTime,
                        const std::string& verifyTime, const std::string& getDataTime,
                        const std::string& isInstallFacebook, HttpRequestEventHandle callback) {
    const std::string data = ReportTexts::StartTime(Identity(), initializeTime, loginTime, verifyTime,
                                                    getDataTime, isInstallFacebook);
    PostUrl(GetUrl(_url_startupTimeLog, Stamp(), data), "", std::move(callback));
}

void NetWork::LogPlayerDie(int levelid, int dieType, HttpRequestEventHandle callback) {
    PostUrl(GetUrl(_url_playerDieLog, Stamp(), ReportTexts::PlayerDie(Identity(), levelid, dieType)), "",
            std::move(callback));
}

void NetWork::LogGetGift(int giftType, HttpRequestEventHandle callback) {
    PostUrl(GetUrl(_url_giftLog, Stamp(), ReportTexts::Gift(Identity(), giftType)), "", std::move(callback));
}

void NetWork::ReportUserInfo(const std::string& user, const std::string& json,
                             HttpRequestEventHandle callBack) {
    // Uses the user passed in, not the userid member; the event overload of the same name uses the
    // member and goes through the queue.
    PostUrl(GetUrl(_url_playerInfoReport, Stamp(), ReportTexts::UserInfo(user, json)), "",
            std::move(callBack));
}

void NetWork::VerifyLogin(const std::string& sid, int pf_id, const std::string& channel_id,
                          HttpRequestEventHandle callback) {
    // Registered before the URL is built, so that a log line about this very request is already
    // masked when it passes through MaskUrl.
    SecretMask::Add(sid);
    PostUrl(GetUrl(_url_Verify_Login, Stamp(), ReportTexts::VerifyLogin(sid, pf_id, channel_id)), "",
            std::move(callback));
}

void NetWork::RequestOrder(const std::string& productCode, const std::string& money,
                           HttpRequestEventHandle callback) {
    // _url_order, like the login check and payment addresses, is complete in the configuration, so
    // Awake puts no base in front of it.
    PostUrl(GetUrl(_url_order, Stamp(), ReportTexts::Order(userid, productCode, money)), "",
            std::move(callback));
}

void NetWork::VerifyOrder(const std::string& gameOrderId, const std::string& amount,
                          const std::string& currency, const std::string& goodsId,
                          HttpRequestEventHandle callback) {
    // Kept in a variable because it is used twice, in the signature and in the form's timestamp
    // field. Two separate calls could return different stamps, and the signature would then not
    // match the form.
    const std::string time = Stamp();
    // This text is only signed, not sent: the form carries its values as separate fields. A value
    // changed in one place has to change in the other too.
    const std::string text = ReportTexts::OrderCheck(userid, amount, currency, gameOrderId, goodsId);
    engine::WebForm form{{"payChannelId", "101"},      {"accountName", userid},
                         {"gameOrderId", gameOrderId}, {"timestamp", time},
                         {"currency", currency},       {"goodsId", goodsId},
                         {"amount", amount},           {"sign", GetSign(text, time, _payKey)}};
    StartRoutine(Post(_url_Pay, std::move(form), std::move(callback)));
}

// --- creation, observers, frames ---

void NetWork::_ReadConfig() {
    try {
        // The only step here that raises ConfigError, and it comes before the first assignment.
        // After a failure the servers and keys are therefore all still empty rather than half
        // filled.
        const NetConfig& c = NetConfig::Current();
        const ServerSettings& t = c.testServers;
        const ServerSettings& e = c.productionServers;
        // The prefix i_ holds the test environment and e_ the production one; the choice between
        // them follows below.
        i_url = t.url, e_url = e.url, i_urlinfo = t.urlinfo, e_urlinfo = e.urlinfo;
        i_url_Verify_Login = t.url_Verify_Login, e_url_Verify_Login = e.url_Verify_Login;
        i_url_order = t.url_order, e_url_order = e.url_order, i_url_Pay = t.url_Pay, e_url_Pay = e.url_Pay;
        i_key = t.key, e_key = e.key, i_pay_key = t.pay_key, e_pay_key = e.pay_key;
        const bool test = c.test;
        // Requests read only these selected copies. The choice is made once, in Awake, so a
        // configuration set later with SetFile does not reach a component that is already awake.
        _url = test ? i_url : e_url;
        _urlinfo = test ? i_urlinfo : e_urlinfo;
        _url_Verify_Login = test ? i_url_Verify_Login : e_url_Verify_Login;
        _url_order = test ? i_url_order : e_url_order;
        _url_Pay = test ? i_url_Pay : e_url_Pay;
        _key = test ? i_key : e_key;
        _payKey = test ? i_pay_key : e_pay_key;
    } catch (const ConfigError& e) {
        // Without servers every request fails and the queued reports wait for a good configuration.
        engine::Log::Error("NetWork: {}", e.what());
        Logw::Log(std::string("NetWork: ") + e.what());
    }
}

void NetWork::Awake() {
    // Has to come first, because the joins below need _url and _urlinfo.
    _ReadConfig();
    // Joined in place with no separator, so the base must end in a slash: a base ending in "/Api/"
    // gives "/Api/GeneralClientServer/loginStepLog". Running this twice on one component would put
    // the base in front twice.
    for (std::string* endpoint :
         {&_url_login, &_url_startupTimeLog, &_url_watchingVideoLog, &_url_checkpointLog,
          &_url_itemConsumeLog, &_url_itemGetLog, &_url_playerDieLog, &_url_giftLog})
        *endpoint = _url + *endpoint;
    // These two endpoints belong to the player-data server and take the other base.
    _url_getPlayerInfo = _urlinfo + _url_getPlayerInfo;
    _url_playerInfoReport = _urlinfo + _url_playerInfoReport;
    m_focus.Load();
    // Opened before _Observe, so that no event can add a report to queues that are not open yet.
    m_queues.Open(engine::Engine::Current().prefs().file());
    // Observing from creation on: a report sent in the frame that made the component (the login
    // scene's first steps) is not lost.
    _Observe();
}

void NetWork::_Observe() {
    Dispatcher& d = Dispatcher::Instance();
    // The game object is the observer's identity on the bus; OnDestroy and OnStartBattle must use
    // the same one to remove an entry.
    engine::ObjRef self(gameObject());
    // The lambdas hold a bare this. Every name added here must therefore also stand in OnDestroy's
    // list, or the bus could keep a callback into a destroyed component.
    d.AddObserver(self, EventName::Report, [this](const PayloadPtr& p) { ReportUserInfo(p); });
    d.AddObserver(self, EventName::PlayLevel, [this](const PayloadPtr& p) { OnLevelEvent(p); });
    d.AddObserver(self, EventName::LOGIN, [this](const PayloadPtr& p) { Login(p); });
    d.AddObserver(self, "TouchController", [this](const PayloadPtr& p) { OnStartBattle(p); });
    d.AddObserver(self, EventName::VideoComplete, [this](const PayloadPtr& p) { VideoComplete(p); });
    d.AddObserver(self, EventName::GetProp, [this](const PayloadPtr& p) { GetPropLog(p); });
    d.AddObserver(self, EventName::UseProp, [this](const PayloadPtr& p) { UsePropLog(p); });
    d.AddObserver(self, EventName::StartTime, [this](const PayloadPtr& p) { StartTime(p); });
    d.AddObserver(self, EventName::LogPlayerDie, [this](const PayloadPtr& p) { LogPlayerDie(p); });
    d.AddObserver(self, EventName::LogGetGift, [this](const PayloadPtr& p) { LogGetGift(p); });
    m_observing = true;
}

void NetWork::OnDestroy() {
    // The flag is still false when Awake never ran, and there is then nothing to remove.
    if (!m_observing) return;
    // Only a test or the headless runner drops the network component; the bus outlives it.
    Dispatcher& d = Dispatcher::Instance();
    engine::ObjRef self(gameObject());
    // TouchController is listed although OnStartBattle may have removed it already, since the
    // first touch may not have come. Its explicit string_view gives the list one element type.
    for (std::string_view name :
         {EventName::Report, EventName::PlayLevel, EventName::LOGIN, std::string_view("TouchController"),
          EventName::VideoComplete, EventName::GetProp, EventName::UseProp, EventName::StartTime,
          EventName::LogPlayerDie, EventName::LogGetGift})
        d.RemoveObserver(self, name);
    m_observing = false;
}

void NetWork::Update() {
    // Queued before _Pump, so that a closing step can still go out in this same frame if its queue
    // is due.
    if (m_focus.CheckCloseGame()) _QueueLogin({LoginType::CloseGame});
    _Pump();
}

// Each queue sends its head when it is due; the reply decides what becomes of it (ReportQueues).
void NetWork::_Pump() {
    // Looks at the queues on every third frame only: frames 3 and 6 go on, 4 and 5 return. At 60
    // frames a second that makes 20 checks.
    if (engine::Engine::Current().clock().frameCount() % 3 != 0) return;
    // The queues are independent: one that waits for a reply or has nothing due does not hold up
    // the other two.
    _Send(m_queues.m_ReportGameInfoData, _url_playerInfoReport);
    _Send(m_queues.m_ReportLevelLog, _url_checkpointLog);
    _Send(m_queues.m_ReportLoginArgs, _url_login);
}

void NetWork::_Send(ReportQueue& queue, const std::string& url) {
    // Null means that this queue has nothing to send now.
    const QueuedReport* head = queue.NextDue(RealNow());
    if (!head) return;
    // Set before the request starts. Set afterwards, it would overwrite whatever a reply arriving
    // during PostUrl had done to the queue's state.
    queue.inFlight = true;
    // The stored text is stamped and signed anew at each sending. The callback keeps the sequence
    // number, not the head pointer, because the queue may change before the reply comes; the queue
    // itself is a member of m_queues and can be held by reference.
    PostUrl(GetUrl(url, Stamp(), head->data), "", [this, &queue, seq = head->seq](const std::string& reply) {
        m_queues.OnReply(queue, seq, reply, RealNow());
    });
}

// --- queueing: the parameter text is made now, with the identity of this moment ---

void NetWork::_QueueLogin(const LoginStep& step) {
    // The time inside the text is that of the step, while the stamp added in _Send is that of the
    // sending, so a report that waited still tells when it happened. A later change of userid does
    // not alter it either.
    m_queues.Add(m_queues.m_ReportLoginArgs, userid,
                 ReportTexts::Login(Identity(), engine::SystemInfo::operatingSystem(),
                                    static_cast<int32_t>(UtilTools::GetTimestamp()),
                                    UserModel::Instance().OpenNum(), step.type,
                                    ReportTexts::CutTimer(step.timer)));
}

void NetWork::ReportUserInfo(const PayloadPtr&) {
    // The payload is not read. The record comes from a fresh object, and SaveData has to run
    // before ToJson turns that object into text.
    GameInfoData gid;
    gid.SaveData();
    m_queues.Add(m_queues.m_ReportGameInfoData, userid, ReportTexts::UserInfo(userid, gid.ToJson()));
}

void NetWork::OnLevelEvent(const PayloadPtr& obj) {
    const auto a = PayloadCast<LevelArgs>(obj, EventName::PlayLevel);
    // The arguments follow the order of Level: uesTime goes in as its levelTime and levelType as
    // its state. The role number becomes text because the report takes it as a string.
    m_queues.Add(m_queues.m_ReportLevelLog, userid,
                 ReportTexts::Level(Identity(), a->levelid, a->startTime, a->endTime, a->uesTime,
                                    a->levelType, a->high, std::to_string(a->roleId)));
}

void NetWork::Login(const PayloadPtr& obj) {
    const auto args = PayloadCast<LoginArgs>(obj, EventName::LOGIN);
    _QueueLogin({args->loginType, args->timer});
}

void NetWork::OnStartBattle(const PayloadPtr&) {
    // Only the first touch matters to this component, so it stops listening whether or not the
    // step still has to be reported.
    Dispatcher::Instance().RemoveObserver(engine::ObjRef(gameObject()), "TouchController");
    // A missing value reads as 0 and means not yet reported; the stored 1 keeps later runs of the
    // game from reporting the step again.
    if (StoredValues::GetInt(kFirstBattleKey, 0) != 0) return;
    // Queued before the mark is stored: if the game stops in between, the step may be reported
    // twice, while the other order could lose it.
    _QueueLogin({LoginType::FirstBattle});
    StoredValues::SetInt(kFirstBattleKey, 1);
}

void NetWork::VideoComplete(const PayloadPtr& obj) {
    // The first two values are fixed at 1; only the finish value comes from the event.
    WatchingVideo(1, 1, PayloadCast<Dispatcher::Param>(obj, EventName::VideoComplete)->intValue, nullptr);
}

void NetWork::GetPropLog(const PayloadPtr& obj) {
    const auto a = PayloadCast<PropArgs>(obj, EventName::GetProp);
    GetPropLog(a->checkpointId, a->itemId, a->itemType, a->sourceId, a->quantity, nullptr);
}

void NetWork::UsePropLog(const PayloadPtr& obj) {
    const auto a = PayloadCast<PropArgs>(obj, EventName::UseProp);
    UsePropLog(a->checkpointId, a->itemId, a->itemType, a->sourceId, a->quantity, nullptr);
}

void NetWork::StartTime(const PayloadPtr& obj) {
    const auto a = PayloadCast<StartupTimeArgs>(obj, EventName::StartTime);
    // The install flag is a number in the event but text in the report, hence the conversion.
    StartTime(a->initializeTime, a->loginTime, a->verifyTime, a->getDataTime,
              std::to_string(a->isInstallFacebook), nullptr);
}

void NetWork::LogPlayerDie(const PayloadPtr& obj) {
    const auto a = PayloadCast<PlayerDieArgs>(obj, EventName::LogPlayerDie);
    LogPlayerDie(a->levelid, a->dieType, nullptr);
}

void NetWork::LogGetGift(const PayloadPtr& obj) {
    LogGetGift(PayloadCast<LogGetGiftArgs>(obj, EventName::LogGetGift)->giftType, nullptr);
}

// --- focus ---

void NetWork::OnApplicationFocus(bool hasFocus) {
    // FocusReports decides which steps are due, possibly none; they are queued in the order it
    // returns them, which is also the order they are reported in.
    for (const LoginStep& step : m_focus.OnApplicationFocus(hasFocus, userid)) _QueueLogin(step);
}

void NetWork::SetTimeDifference() {
    // Runs the comeback check directly, without a focus event, and queues its steps in the same
    // way.
    for (const LoginStep& step : m_focus.SetTimeDifference(userid)) _QueueLogin(step);
}

} // namespace game
