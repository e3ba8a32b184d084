#include "game/net/net_work.h"

#include "game/core/dispatcher.h"
#include "game/core/event_name.h"
#include "game/core/message_args.h"
#include "game/data/stored_values.h"
#include "game/data/user_model.h"
#include "game/net/logw.h"
#include "game/net/net_config.h"
#include "game/net/report_queue_store.h"
#include "game/net/util_tools.h"

#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/loop/engine.h"
#include "engine/net/web_client.h"
#include "engine/prefs/prefs.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace game {

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kGameInfoQueue = "m_ReportGameInfoData";
constexpr const char* kLevelQueue = "m_ReportLevelLog";
constexpr const char* kLoginQueue = "m_ReportLoginArgs";

// 7 August 2019, 00:00: the open times before the first report.
DateTime DefaultOpenTime() {
    return DateTime::FromLocal(2019, 8, 7);
}

int64_t SecondsBetween(const DateTime& later, const DateTime& earlier) {
    return (later.wallClock() - earlier.wallClock()).count();
}

// The minutes part (-59 to 59) of a duration, not its total.
int64_t MinutesPart(int64_t seconds) {
    return (seconds / 60) % 60;
}

bool IsSuccess(const std::string& reply) {
    return UtilTools::GetIndex(reply, 10) == "1";
}

std::string LevelBody(const LevelArgs& a) {
    return Json{{"levelid", a.levelid}, {"startTime", a.startTime}, {"endTime", a.endTime},
                {"uesTime", a.uesTime}, {"levelType", a.levelType}, {"roleId", a.roleId},
                {"high", a.high}}
        .dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::shared_ptr<LevelArgs> LevelFromBody(const std::string& body) {
    const Json j = Json::parse(body);
    auto a = std::make_shared<LevelArgs>();
    a->levelid = j.at("levelid").get<int32_t>();
    a->startTime = j.at("startTime").get<int64_t>();
    a->endTime = j.at("endTime").get<int64_t>();
    a->uesTime = j.at("uesTime").get<int32_t>();
    a->levelType = j.at("levelType").get<int32_t>();
    a->roleId = j.at("roleId").get<int32_t>();
    a->high = j.at("high").get<std::string>();
    return a;
}

std::string LoginBody(const LoginArgs& a) {
    return Json{{"loginType", static_cast<int32_t>(a.loginType)}, {"timer", a.timer}}.dump();
}

std::shared_ptr<LoginArgs> LoginFromBody(const std::string& body) {
    const Json j = Json::parse(body);
    auto a = std::make_shared<LoginArgs>();
    a->loginType = static_cast<LoginType>(j.at("loginType").get<int32_t>());
    a->timer = j.at("timer").get<double>();
    return a;
}

} // namespace

NetWork::~NetWork() = default;

std::string NetWork::Version() const {
    return engine::SystemInfo::appVersion();
}

// --- signing ---

std::string NetWork::GetSign(std::string_view data, std::string_view time, std::string_view key) {
    std::string text;
    text.reserve(data.size() + time.size() + key.size());
    text.append(data).append(time).append(key);
    return UtilTools::Md5ToLower(UtilTools::Md5(text));
}

std::string NetWork::UrlEncode(std::string_view text) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '!' || c == '*' || c == '(' || c == ')') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string NetWork::GetUrl(std::string_view url, std::string_view time, std::string_view data) const {
    std::string out(url);
    out += "?g=" + std::to_string(_gameid);
    out += "&time=";
    out += time;
    out += "&data=" + UrlEncode(data);
    out += "&sign=" + GetSign(data, time, _key);
    return out;
}

std::string NetWork::MaskUrl(std::string_view url) {
    std::string out(url);
    const size_t query = out.find('?');
    if (query == std::string::npos) return out;
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // The value of a query key, from just after "key=" to the next '&'.
    auto maskQueryValue = [&](const std::string& key) {
        for (size_t at = query; (at = out.find(key + "=", at)) != std::string::npos; at += key.size() + 1) {
            if (out[at - 1] != '?' && out[at - 1] != '&') continue;
            const size_t start = at + key.size() + 1;
            const size_t end = std::min(out.find('&', start), out.size());
            out.replace(start, end - start, "***");
        }
    };
    maskQueryValue("sign");
    // The login token inside the encoded parameter text: sid%3d<token> up to the next %26.
    const size_t dataAt = out.find("data=", query);
    if (dataAt != std::string::npos) {
        const size_t start = dataAt + 5;
        const size_t end = std::min(out.find('&', start), out.size());
        std::string data = out.substr(start, end - start);
        const std::string folded = lower(data);
        std::string masked;
        size_t pos = 0;
        for (;;) {
            size_t hit = folded.find("sid%3d", pos);
            while (hit != std::string::npos && hit != 0 && folded.compare(hit - 3, 3, "%26") != 0)
                hit = folded.find("sid%3d", hit + 1);
            if (hit == std::string::npos) break;
            const size_t valueStart = hit + 6;
            size_t valueEnd = folded.find("%26", valueStart);
            if (valueEnd == std::string::npos) valueEnd = data.size();
            masked += data.substr(pos, valueStart - pos) + "***";
            pos = valueEnd;
        }
        masked += data.substr(pos);
        out.replace(start, end - start, masked);
    }
    return out;
}

// --- requests ---

void NetWork::_SendLogged(const std::string& url) {
    const RequestEvent e{"GET", MaskUrl(url)};
    for (auto& listener : onRequest) listener(e);
}

void NetWork::PostUrl(std::string url, std::string json, HttpRequestEventHandle callBack) {
    _SendLogged(url);
    StartRoutine(Request(std::move(url), std::move(json), std::move(callBack)));
}

engine::Routine NetWork::Request(std::string url, std::string /*json*/, HttpRequestEventHandle callBack) {
    engine::WebRequest request = engine::WebRequest::Get(url);
    co_await request;
    if (request.failed()) {
        Logw::Log(MaskUrl(url) + " " + request.error());
        if (callBack) callBack(kGetFailureText);
        co_return;
    }
    const std::string reply = request.text();
    if (callBack) callBack(reply);
    if (IsSuccess(reply)) co_return;
    Logw::Log(MaskUrl(url) + " " + reply);
    if (UtilTools::GetIndex(reply, 10) != "0") co_return;
    try {
        const Json j = Json::parse(reply);
        const auto it = j.find("errorcode");
        if (it == j.end()) co_return;
        ShowError(it->is_string() ? it->get<std::string>() : it->dump());
    } catch (const Json::exception&) {
        // A status-0 reply that is not JSON carries no error code to show.
    }
}

engine::Routine NetWork::Post(std::string url, engine::WebForm form, HttpRequestEventHandle callBack) {
    engine::WebRequest request = engine::WebRequest::PostForm(url, form);
    co_await request;
    if (request.failed()) {
        Logw::Log(request.error());
        if (callBack) callBack(kPostFailureText);
        co_return;
    }
    const std::string reply = request.text();
    if (callBack) callBack(reply);
    if (!IsSuccess(reply)) Logw::Log(MaskUrl(url) + " " + reply);
}

void NetWork::ShowError(const std::string& str) {
    auto args = std::make_shared<MessageArgs>();
    args->message = str;
    Dispatcher::Instance().Notify(EventName::NetError, args);
}

namespace {
std::string Stamp() {
    return std::to_string(UtilTools::GetTimestamp());
}
} // namespace

void NetWork::Login(LoginType loginType, HttpRequestEventHandle callBack, int timer) {
    const std::string time = Stamp();
    const std::string data =
        "version=" + Version() + "&devOs=" + std::to_string(DevOs()) + "&abTest=" + abtest +
        "&userId=" + userid + "&uuid=" + uniqueId + "&devVer=" + engine::SystemInfo::operatingSystem() +
        "&device=" + deviceId + "&mobile=" + kMobile +
        "&deviceTime=" + std::to_string(static_cast<int32_t>(UtilTools::GetTimestamp())) +
        "&batch=" + std::to_string(UserModel::Instance().OpenNum()) +
        "&step=" + std::to_string(static_cast<int32_t>(loginType)) + "&outTime=" + std::to_string(timer);
    PostUrl(GetUrl(_url_login, time, data), "", std::move(callBack));
}

void NetWork::Level(int levelid, int64_t startTime, int64_t endTime, int levelTime, int state,
                    const std::string& high, const std::string& roleid, HttpRequestEventHandle callBack) {
    const std::string time = Stamp();
    const std::string data = "version=" + Version() + "&abTest=" + abtest +
                             "&devOs=" + std::to_string(DevOs()) + "&userId=" + userid +
                             "&mode=1&checkpointId=" + std::to_string(levelid) +
                             "&state=" + std::to_string(state) + "&startTime=" + std::to_string(startTime) +
                             "&endTime=" + std::to_string(endTime) + "&useTime=" + std::to_string(levelTime) +
                             "&attr=" + high + "&attr1=" + roleid;
    PostUrl(GetUrl(_url_checkpointLog, time, data), "", std::move(callBack));
}

namespace {
std::string PropText(const NetWork& n, int levelid, int itemid, int itemtype, int sourceid, int num) {
    return "version=" + n.Version() + "&abTest=" + n.abtest + "&devOs=" + std::to_string(n.DevOs()) +
           "&userId=" + n.userid + "&checkpointId=" + std::to_string(levelid) +
           "&itemId=" + std::to_string(itemid) + "&itemType=" + std::to_string(itemtype) +
           "&sourceId=" + std::to_string(sourceid) + "&quantity=" + std::to_string(num);
}
} // namespace

void NetWork::GetPropLog(int levelid, int itemid, int itemtype, int sourceid, int num,
                         HttpRequestEventHandle callBack) {
    const std::string time = Stamp();
    PostUrl(GetUrl(_url_itemGetLog, time, PropText(*this, levelid, itemid, itemtype, sourceid, num)), "",
            std::move(callBack));
}

void NetWork::UsePropLog(int levelid, int itemid, int itemtype, int sourceid, int num,
                         HttpRequestEventHandle callBack) {
    const std::string time = Stamp();
    PostUrl(GetUrl(_url_itemConsumeLog, time, PropText(*this, levelid, itemid, itemtype, sourceid, num)), "",
            std::move(callBack));
}

void NetWork::WatchingVideo(int type, int obj, int isFinish, HttpRequestEventHandle callback) {
    const std::string time = Stamp();
    const std::string data = "devOs=" + std::to_string(DevOs()) + "&version=" + Version() +
                             "&abTest=" + abtest + "&userId=" + userid + "&type=" + std::to_string(type) +
                             "&obj=" + std::to_string(obj) + "&isFinish=" + std::to_string(isFinish);
    PostUrl(GetUrl(_url_watchingVideoLog, time, data), "", std::move(callback));
}

void NetWork::StartTime(const std::string& initializeTime, const std::string& loginTime,
                        const std::string& verifyTime, const std::string& getDataTime,
                        const std::string& isInstallFacebook, HttpRequestEventHandle callback) {
    const std::string time = Stamp();
    const std::string data = "area=" + regions + "&devOs=" + std::to_string(DevOs()) + "&userId=" + userid +
                             "&version=" + Version() + "&abTest=" + abtest +
                             "&initializeTime=" + initializeTime + "&loginTime=" + loginTime +
                             "&verifyTime=" + verifyTime + "&getDataTime=" + getDataTime +
                             "&isInstallFacebook=" + isInstallFacebook;
    PostUrl(GetUrl(_url_startupTimeLog, time, data), "", std::move(callback));
}

void NetWork::LogPlayerDie(int levelid, int dieType, HttpRequestEventHandle callback) {
    const std::string time = Stamp();
    const std::string data = "version=" + Version() + "&abTest=" + abtest +
                             "&devOs=" + std::to_string(DevOs()) + "&userId=" + userid +
                             "&dieType=" + std::to_string(dieType) +
                             "&checkpointId=" + std::to_string(levelid);
    PostUrl(GetUrl(_url_playerDieLog, time, data), "", std::move(callback));
}

void NetWork::LogGetGift(int giftType, HttpRequestEventHandle callback) {
    const std::string time = Stamp();
    const std::string data = "version=" + Version() + "&abTest=" + abtest +
                             "&devOs=" + std::to_string(DevOs()) + "&userId=" + userid +
                             "&giftType=" + std::to_string(giftType);
    PostUrl(GetUrl(_url_giftLog, time, data), "", std::move(callback));
}

void NetWork::ReportUserInfo(const std::string& user, const std::string& json,
                             HttpRequestEventHandle callBack) {
    const std::string time = Stamp();
    PostUrl(GetUrl(_url_playerInfoReport, time, "userId=" + user + "&info=" + json), "", std::move(callBack));
}

void NetWork::VerifyLogin(const std::string& sid, int pf_id, const std::string& channel_id,
                          HttpRequestEventHandle callback) {
    const std::string time = Stamp();
    const std::string data = "sid=" + sid + "&pf_id=" + std::to_string(pf_id) + "&channel_id=" + channel_id;
    PostUrl(GetUrl(_url_Verify_Login, time, data), "", std::move(callback));
}

void NetWork::RequestOrder(const std::string& productCode, const std::string& money,
                           HttpRequestEventHandle callback) {
    const std::string time = Stamp();
    const std::string data = "devOS=" + std::to_string(1) + "&pf_id=" + std::to_string(2) +
                             "&channel_id=" + std::to_string(5) + "&account_id=" + userid +
                             "&itemId=" + productCode + "&money=" + money;
    PostUrl(GetUrl(_url_order, time, data), "", std::move(callback));
}

void NetWork::VerifyOrder(const std::string& gameOrderId, const std::string& amount,
                          const std::string& currency, const std::string& goodsId,
                          HttpRequestEventHandle callback) {
    const std::string time = Stamp();
    const std::string text = "accountName=\"" + userid + "\"&amount=\"" + amount + "\"&currency=\"" +
                             currency + "\"&gameOrderId=\"" + gameOrderId + "\"&goodsId=\"" + goodsId +
                             "\"&payChannelId=\"101\"";
    engine::WebForm form{{"payChannelId", "101"},      {"accountName", userid},
                         {"gameOrderId", gameOrderId}, {"timestamp", time},
                         {"currency", currency},       {"goodsId", goodsId},
                         {"amount", amount},           {"sign", GetSign(text, time, _payKey)}};
    for (auto& listener : onRequest) listener({"POST", MaskUrl(_url_Pay)});
    StartRoutine(Post(_url_Pay, std::move(form), std::move(callback)));
}

// --- creation, observers, frames ---

void NetWork::_ReadConfig() {
    try {
        const NetConfig& c = NetConfig::Current();
        const ServerSettings& t = c.testServers;
        const ServerSettings& e = c.productionServers;
        i_url = t.url, e_url = e.url, i_urlinfo = t.urlinfo, e_urlinfo = e.urlinfo;
        i_url_Verify_Login = t.url_Verify_Login, e_url_Verify_Login = e.url_Verify_Login;
        i_url_order = t.url_order, e_url_order = e.url_order, i_url_Pay = t.url_Pay, e_url_Pay = e.url_Pay;
        i_key = t.key, e_key = e.key, i_pay_key = t.pay_key, e_pay_key = e.pay_key;
        const bool test = c.test;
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
    _ReadConfig();
    for (std::string* endpoint :
         {&_url_login, &_url_startupTimeLog, &_url_watchingVideoLog, &_url_checkpointLog,
          &_url_itemConsumeLog, &_url_itemGetLog, &_url_playerDieLog, &_url_giftLog})
        *endpoint = _url + *endpoint;
    _url_getPlayerInfo = _urlinfo + _url_getPlayerInfo;
    _url_playerInfoReport = _urlinfo + _url_playerInfoReport;
    _openAppTime = StoredValues::GetDateTime(kOpenAppTimeKey, DefaultOpenTime());
    _openGameTime = StoredValues::GetDateTime(kOpenGameTimeKey, DefaultOpenTime());
    _LoadQueues();
}

void NetWork::_LoadQueues() {
    try {
        m_store = std::make_unique<ReportQueueStore>(engine::Engine::Current().prefs().file());
    } catch (const QueueStoreError& e) {
        engine::Log::Error("NetWork: {}; reports are kept in memory only", e.what());
        return;
    }
    // A row that no longer reads (a foreign or damaged value) is dropped with a log line; the
    // others keep their order.
    auto reload = [&](const char* queue, auto&& add) {
        for (const ReportQueueStore::Row& row : m_store->Load(queue)) {
            try {
                add(row);
            } catch (const std::exception& e) {
                engine::Log::Warn("NetWork: dropping unreadable queued report {} of {}: {}", row.id, queue,
                                  e.what());
                m_store->Remove(row.id);
            }
        }
    };
    reload(kGameInfoQueue, [&](const ReportQueueStore::Row& row) {
        m_ReportGameInfoData.push_back({GameInfoData::FromJson(row.body), row.id});
    });
    reload(kLevelQueue, [&](const ReportQueueStore::Row& row) {
        m_ReportLevelLog.push_back({LevelFromBody(row.body), row.id});
    });
    reload(kLoginQueue, [&](const ReportQueueStore::Row& row) {
        m_ReportLoginArgs.push_back({LoginFromBody(row.body), row.id});
    });
}

void NetWork::Start() {
    Dispatcher& d = Dispatcher::Instance();
    engine::ObjRef self(gameObject());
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
    if (!m_observing) return;
    // Only a test or the headless runner drops the network component; the bus outlives it.
    Dispatcher& d = Dispatcher::Instance();
    engine::ObjRef self(gameObject());
    for (std::string_view name :
         {EventName::Report, EventName::PlayLevel, EventName::LOGIN, std::string_view("TouchController"),
          EventName::VideoComplete, EventName::GetProp, EventName::UseProp, EventName::StartTime,
          EventName::LogPlayerDie, EventName::LogGetGift})
        d.RemoveObserver(self, name);
    m_observing = false;
}

void NetWork::Update() {
    _CheckCloseGame();
    _Pump();
}

void NetWork::_Pump() {
    if (engine::Engine::Current().clock().frameCount() % 3 != 0) return;
    if (!m_ReportGameInfoData.empty() && !isReporGameInfoing) {
        isReporGameInfoing = true;
        ReportUserInfo(userid, m_ReportGameInfoData.front().m___gid.ToJson(),
                       [this](const std::string& reply) {
                           isReporGameInfoing = false;
                           if (!IsSuccess(reply) || m_ReportGameInfoData.empty()) return;
                           _Forget(m_ReportGameInfoData.front().storeId);
                           m_ReportGameInfoData.pop_front();
                       });
    }
    if (!m_ReportLevelLog.empty() && !isReproLevelLoging) {
        isReproLevelLoging = true;
        const LevelArgs& a = *m_ReportLevelLog.front().m_LevelArgs;
        Level(a.levelid, a.startTime, a.endTime, a.uesTime, a.levelType, a.high, std::to_string(a.roleId),
              [this](const std::string& reply) {
                  isReproLevelLoging = false;
                  if (!IsSuccess(reply) || m_ReportLevelLog.empty()) return;
                  _Forget(m_ReportLevelLog.front().storeId);
                  m_ReportLevelLog.pop_front();
              });
    }
    if (!m_ReportLoginArgs.empty() && !isReproLoging) {
        isReproLoging = true;
        const LoginArgs& a = *m_ReportLoginArgs.front().args;
        Login(
            a.loginType,
            [this](const std::string& reply) {
                isReproLoging = false;
                if (!IsSuccess(reply) || m_ReportLoginArgs.empty()) return;
                _Forget(m_ReportLoginArgs.front().storeId);
                m_ReportLoginArgs.pop_front();
            },
            _CutTimer(a.timer));
    }
}

void NetWork::_Forget(int64_t storeId) {
    if (!m_store || storeId == 0) return;
    try {
        m_store->Remove(storeId);
    } catch (const QueueStoreError& e) {
        engine::Log::Error("NetWork: {}", e.what());
    }
}

int NetWork::_CutTimer(double timer) {
    const double cut = std::trunc(timer);
    if (!(cut <= static_cast<double>(std::numeric_limits<int32_t>::max())) ||
        cut < static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int>(cut);
}

// --- queueing ---

namespace {
int64_t Persist(ReportQueueStore* store, const char* queue, const std::string& body) {
    if (!store) return 0;
    try {
        return store->Append(queue, body);
    } catch (const QueueStoreError& e) {
        engine::Log::Error("NetWork: {}; this report is kept in memory only", e.what());
        return 0;
    }
}
} // namespace

void NetWork::_QueueLogin(LoginType type, double timer) {
    auto args = std::make_shared<LoginArgs>();
    args->loginType = type;
    args->timer = timer;
    m_ReportLoginArgs.push_back({args, Persist(m_store.get(), kLoginQueue, LoginBody(*args))});
}

void NetWork::_QueueLevel(std::shared_ptr<LevelArgs> args) {
    const int64_t id = Persist(m_store.get(), kLevelQueue, LevelBody(*args));
    m_ReportLevelLog.push_back({std::move(args), id});
}

void NetWork::_QueueGameInfo(GameInfoData gid) {
    const int64_t id = Persist(m_store.get(), kGameInfoQueue, gid.ToJson());
    m_ReportGameInfoData.push_back({std::move(gid), id});
}

// --- event handlers ---

void NetWork::ReportUserInfo(const PayloadPtr&) {
    GameInfoData gid;
    gid.SaveData();
    _QueueGameInfo(std::move(gid));
}

void NetWork::OnLevelEvent(const PayloadPtr& obj) {
    // A copy: the sender's record may change after the event, the queued report must not.
    _QueueLevel(std::make_shared<LevelArgs>(*PayloadCast<LevelArgs>(obj, EventName::PlayLevel)));
}

void NetWork::Login(const PayloadPtr& obj) {
    const auto args = PayloadCast<LoginArgs>(obj, EventName::LOGIN);
    _QueueLogin(args->loginType, args->timer);
}

void NetWork::OnStartBattle(const PayloadPtr&) {
    Dispatcher::Instance().RemoveObserver(engine::ObjRef(gameObject()), "TouchController");
    if (StoredValues::GetInt(kFirstBattleKey, 0) != 0) return;
    _QueueLogin(LoginType::FirstBattle);
    StoredValues::SetInt(kFirstBattleKey, 1);
}

void NetWork::VideoComplete(const PayloadPtr& obj) {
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
    if (!hasFocus) {
        background = true;
        backGroundTime = DateTime::Now();
        return;
    }
    background = false;
    send = false;
    SetTimeDifference();
}

void NetWork::SetTimeDifference() {
    if (UtilTools::IsNullOrEmpty(userid) || userid == "user666666") return;
    const DateTime now = DateTime::Now();
    if (SecondsBetween(now, _openAppTime) > 600) {
        _openAppTime = now;
        StoredValues::SetDateTime(kOpenAppTimeKey, _openAppTime);
        _QueueLogin(LoginType::OpenApp);
    }
    if (MinutesPart(SecondsBetween(now, _openGameTime)) <= 10) {
        _openGameTime = now;
        StoredValues::SetDateTime(kOpenGameTimeKey, _openGameTime);
        _QueueLogin(LoginType::OpenGame);
    }
    _QueueLogin(LoginType::CutBack, static_cast<double>(SecondsBetween(now, backGroundTime)));
}

void NetWork::_CheckCloseGame() {
    if (!background || send) return;
    if (MinutesPart(SecondsBetween(DateTime::Now(), backGroundTime)) > 10) {
        send = true;
        _QueueLogin(LoginType::CloseGame);
    }
}

} // namespace game
