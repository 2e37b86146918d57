#include "base/app/src/app.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <exception>
#include <memory>
#include <vector>

#include "base/app/src/token_mask.h"
#include "base/deps/http/http_client.h"
#include "base/deps/log/nub_log.h"
#include "base/deps/monitor/m_agent.h"
#include "base/deps/monitor/m_remote.h"
#include "base/deps/net/net_change_listener.h"
#include "base/deps/net/net_framework.h"
#include "base/deps/net/net_manager.h"
#include "base/deps/net/net_scheduler.h"
#include "base/deps/net/net_tcp_ssl_connection.h"
#include "base/deps/sqlite/sqlite_api.h"
#include "qlink_base/nub_md5.h"
#include "base/deps/utils/nub_thread_array.h"
#include "qlink_base/nub_uuid.h"

namespace ms {

const char* const App::DEFAULT_CA_FILE = "/etc/ssl/certs/ca-certificates.crt";
const char* const App::DEFAULT_REPORT_SUFFIX = "q7m";

namespace {

const int kRoutingId = 1;
const int kQueueLimit = 5000;
const int kConnectSeconds = 10;

const char* typeWord(int type) { return type ? "retry" : "manual"; }

unsigned int idOf(void* const& context) {
  return static_cast<unsigned int>(reinterpret_cast<uintptr_t>(context));
}

void* contextOf(unsigned int connId) { return reinterpret_cast<void*>(static_cast<uintptr_t>(connId)); }

// Incoming requests of one connection go to the core. The client deletes an
// accepted handler it still holds when it goes, so it gets this small
// stand-in, never the process-wide core itself.
class AppLink : public qlink::Qlink::Handler {
 public:
  void onPull(qlink::Qlink* q, unsigned long long sn, const qlink::Pull& m) override {
    App::instance().onPull(q, sn, m);
  }
  void onPush(qlink::Qlink* q, unsigned long long sn, const qlink::Push& m) override {
    App::instance().onPush(q, sn, m);
  }
  void onBind(qlink::Qlink*, unsigned long long, const qlink::Bind&) override {}
  void onUnbind(qlink::Qlink*, unsigned long long, const qlink::Unbind&) override {}
  void onConnect(qlink::Qlink*, unsigned long long, const qlink::Connect&) override {}
  void onDisconnect(qlink::Qlink*, unsigned long long, const qlink::Disconnect&) override {}
};

const nub::Json::Value* member(const nub::Json::Value& object, const char* name) {
  if (!object.isObject()) return nullptr;
  return object.find(name, name + std::char_traits<char>::length(name));
}

void cancelTimer(App* const& app, int&) { app->closeTimer(); }

}  // namespace

App& App::instance() {
  static App app;
  return app;
}

App::App() {
  caFile_.set(DEFAULT_CA_FILE);
  reportSuffix_.set(DEFAULT_REPORT_SUFFIX);
}

App::~App() = default;

// ---------------------------------------------------------------- life cycle

int App::initialize(const std::string& appid, PLATFORM_TYPE platform, int workThreads, int ioThreads) {
  setModuleVersion(1, 30403, version());
  if (initialized_) return 0;
  appid_.set(appid);
  platform_ = platform;
  setCaFile(caFile());
  net::Framework::start(ioThreads >= 1 && ioThreads <= 3 ? ioThreads : 1);
  nub::ThreadArray::instance().start(workThreads >= 1 && workThreads <= 10 ? workThreads : 1, kQueueLimit);
  mo::initialize(&app_monitor_report);
  mo::setRemoteCallback("setGroup", &app_remote_set_group);
  mo::setRemoteCallback("getVersion", &app_remote_get_version);
  mo::setRemoteCallback("reconnect", &app_remote_reconnect);
  mo::setRemoteCallback("disconnect", &app_remote_disconnect);
  subscribe(QLINK_REMOTE_MESSAGE, &app_monitor_remote, 0);
  initialized_ = true;
  return 0;
}

void App::initForTest(const std::string& appid, PLATFORM_TYPE platform) {
  appid_.set(appid);
  platform_ = platform;
}

void App::finalize() {
  // The retry timer leaves its worker's time-out list before the worker goes.
  if (initialized_) {
    App* self = this;
    int unused = 0;
    net::Scheduler::instance().schedule(kRoutingId, &cancelTimer, self, unused, "closeTimer");
  }
  mo::finalize();
  sqlite::SqliteCore::instance().terminate();
  nub::ThreadArray::instance().stop();
  net::Framework::stop();
  initialized_ = false;
  nub::Thread::waitForAllQuit();
}

bool App::readDeviceId(const std::string& data, std::string& deviceId, std::string& error) {
  nub::Json::CharReaderBuilder builder;
  std::unique_ptr<nub::Json::CharReader> reader(builder.newCharReader());
  nub::Json::Value root;
  if (!reader->parse(data.data(), data.data() + data.size(), &root, &error)) return false;
  if (!root.isObject()) return false;
  const nub::Json::Value* device = nullptr;
  const nub::Json::Value* auth = member(root, "auth");
  if (auth && auth->isObject()) {
    const nub::Json::Value* d = member(*auth, "device");
    if (d && d->isObject()) device = d;
  }
  if (!device) {
    const nub::Json::Value* d = member(root, "device");
    if (d && d->isObject()) device = d;
  }
  if (!device) return false;
  const nub::Json::Value* id = member(*device, "device_id");
  if (!id) {
    deviceId.clear();
    return true;
  }
  // Numbers and booleans read as their text; objects and arrays throw.
  deviceId = id->asString();
  return true;
}

int App::connect(const std::string& url, const std::string& cid, const std::string& uid, const std::string& token,
                 const std::string& data) {
  NUB_LOG_INFO << "add IOS NetObserver.";
  net::IOSReachable::Instance().setNotifyCallback(&App::onIOSNetChange);
  cid_.set(cid);
  assignedCid_.set("");
  uid_.set(uid);
  userToken_.set(token);
  url_.set(url);
  data_.set(data);
  if (!data.empty()) {
    try {
      std::string deviceId;
      std::string error;
      if (readDeviceId(data, deviceId, error)) {
        deviceId_.set(deviceId);
      } else if (!error.empty()) {
        NUB_LOG_ERROR << "json parse error: " << error << ", data: " << data;
      }
    } catch (const std::exception& e) {
      NUB_LOG_ERROR << "json parse error: " << e.what() << ", data: " << data;
    }
  }
  stop_ = false;
  autoCycle_ = 1;
  const int type = 0;
  return net::Scheduler::instance().schedule(kRoutingId, this, &App::startConnect, type, "connect") ? 0 : -1;
}

int App::reconnect() {
  if (stop_) return -2;
  autoCycle_ = 1;
  const int type = 0;
  return net::Scheduler::instance().schedule(kRoutingId, this, &App::startConnect, type, "reconnect") ? 0 : -1;
}

int App::disconnect() {
  NUB_LOG_INFO << "del IOS NetObserver.";
  net::IOSReachable::Instance().setNotifyCallback(nullptr);
  if (stop_) {
    NUB_LOG_INFO << "client is disconnected";
    return 0;
  }
  const int type = token_.empty() ? 0 : 1;
  stop_ = true;
  cid_.set("");
  assignedCid_.set("");
  deviceId_.set("");
  uid_.set("");
  token_.set("");
  userToken_.set("");
  data_.set("");
  isBinded_ = false;
  return net::Scheduler::instance().schedule(kRoutingId, this, &App::closeConnect, type, "disconnect") ? 0 : -1;
}

// ---------------------------------------------------------------- settings

void App::setGroup(const std::string& group) { group_.set(group); }

int App::setHeartbeat(int seconds) {
  heartbeat_ = seconds;
  return 0;
}

void App::setSslEnable(bool enable) { sslEnable_ = enable; }

void App::setAutoConnect(bool enable) { autoConnect_ = enable; }

void App::setCaFile(const std::string& path) {
  caFile_.set(path);
  net::TcpSslClient::setCaFile(path);
  ehttp::HttpClient::SetCaFile(path);
}

std::string App::caFile() { return caFile_.get(); }

void App::setReportSuffix(const std::string& suffix) { reportSuffix_.set(suffix); }

std::string App::serverCid() {
  std::string id = cid_.get();
  return id.empty() ? assignedCid_.get() : id;
}

bool App::getOnlineInfo(OnlineInfo& info) {
  if (connid_ == 0) return false;
  info.platform = platform_;
  info.cid = serverCid();
  info.uid = uid_.get();
  info.token = token_.get();
  return true;
}

// ---------------------------------------------------------------- connection tasks

void App::closeConnection(unsigned int connId) {
  net::Connection* c = connId ? net::Manager::get(0)->getConnection(connId) : nullptr;
  if (c) c->close();
}

void App::closeConnection(unsigned int connId, int code, const char* reason) {
  net::Connection* c = connId ? net::Manager::get(0)->getConnection(connId) : nullptr;
  if (c) c->close(code, reason);
}

void App::startTimer() {
  const uint32_t seconds = autoCycle_;
  net::arm_timeout(this, static_cast<int>(seconds) * 1000);
  autoCycle_ = seconds + 1 < 60 ? seconds + 1 : 1;
}

void App::closeTimer() { net::arm_timeout(this, -1); }

void App::resetAutoCycle() {
  if (autoConnect_) autoCycle_ = 1;
}

void App::handle(int) {
  const int type = 1;
  startConnect(type);
}

bool App::parseGatewayReply(const nub::Json::Value& body, std::string& ip, int& port, uint64_t& random) {
  const nub::Json::Value* ipValue = member(body, "ip");
  const nub::Json::Value* portValue = member(body, "port");
  if (!ipValue || !ipValue->isString() || !portValue || !portValue->isInt()) return false;
  const int p = portValue->asInt();
  if (p < 1 || p > 65535) return false;
  ip = ipValue->asString();
  port = p;
  const nub::Json::Value* randomValue = member(body, "random");
  random = randomValue && randomValue->isUInt64() ? randomValue->asUInt64() : 0;
  return true;
}

bool App::getHostByAppid(const std::string& url, std::string& ip, int& port, uint64_t& random, std::string& error) {
  if (url.find(':') == std::string::npos) {
    error = "url is invalid";
    NUB_LOG_ERROR << "url: " << url << " is invalid";
    return false;
  }
  const std::string request = url + "/gateway/api/v1/getroute/default/" + appid_.get() +
                              (sslEnable_ ? "?protocol=qlinks" : "?protocol=qlink");
  ehttp::HttpJsonRsp rsp;
  rsp.status_code = -1;
  rsp.error_code = 0;
  const bool ok = ehttp::HttpClient::Get(request, rsp, gatewayTimeoutMs_);
  if (ok && parseGatewayReply(rsp.body, ip, port, random)) {
    NUB_LOG_INFO << "url: " << request << " response:\n" << rsp.body.toStyledString();
    return true;
  }
  char text[64];
  std::snprintf(text, sizeof text, "http request error: %d|%d", rsp.error_code, rsp.status_code);
  error = text;
  NUB_LOG_ERROR << "get url: " << request << " failed, error_code: " << rsp.error_code
                << " status_code: " << rsp.status_code;
  return false;
}

bool App::connectQlinkServer(const std::string& ip, int port, int timeoutSeconds) {
  nub::RcVar<qlink::QlinkClient> client(new qlink::QlinkClient(this));
  const unsigned short p = static_cast<unsigned short>(port);
  return sslEnable_ ? net::Framework::createTcpSslClient(client.get(), ip, p, timeoutSeconds * 1000, kRoutingId)
                    : net::Framework::createTcpClient(client.get(), ip, p, timeoutSeconds * 1000, kRoutingId);
}

void App::startConnect(const int& type) {
  const int now = status_;
  if (now != STATUS_IDLE) {
    redo_ = true;
    NUB_LOG_WARN << "start connect task type: " << typeWord(type) << " status: " << now;
    return;
  }
  NUB_LOG_INFO << "start connect task type: " << typeWord(type);
  redo_ = false;
  closeTimer();
  status_ = STATUS_GATEWAY;
  mo::ConnectStat::instance().stat(false);
  mo::setStatData("connect::times", 1);

  std::string ip;
  std::string error;
  int port = 0;
  uint64_t random = 0;
  if (!getHostByAppid(url_.get(), ip, port, random, error)) {
    NUB_LOG_ERROR << "get host from gateway failed, retry again for " << autoCycle_.load() << " s";
    startTimer();
    handleDisconnected(0, -1000, error);
    return;
  }
  mo::setCtrlOption(random);
  status_ = STATUS_CONNECTING;
  if (connectQlinkServer(ip, port, kConnectSeconds)) return;
  NUB_LOG_ERROR << "connect qlink server failed, retry again for " << autoCycle_.load() << " s";
  startTimer();
  handleDisconnected(0, -2000, "io thread busy");
}

void App::closeConnect(const int& type) {
  const uint32_t id = connid_;
  NUB_LOG_INFO << "close connection id: " << id << " type: " << (type ? "wave" : "direct")
               << " redo: " << redo_.load();
  redo_ = false;
  closeTimer();
  qlink::Disconnect msg;
  msg.mid = nub::createUuid();
  msg.group = group_.get();
  net::Connection* c = id ? net::Manager::get(0)->getConnection(id) : nullptr;
  if (!c) {
    status_ = STATUS_IDLE;
    NUB_LOG_WARN << "connid: " << id << " lost connection";
    handleDisconnected(0, -11, "netlib exit disconnect normally");
    return;
  }
  status_ = STATUS_CLOSING;
  qlink::QlinkClient* client = dynamic_cast<qlink::QlinkClient*>(c->getHandler());
  if (client && hasContext(id)) {
    status_ = STATUS_DISCONNECTING;
    int sent = -1;
    try {
      sent = client->disconnect(msg, contextOf(id), &app_disconnect_callback, disconnectTimeoutMs_);
    } catch (const std::exception& e) {
      NUB_LOG_ERROR << "disconnect send failed: " << e.what();
    }
    if (sent == 0) return;
  }
  c->close();
}

void App::onConnected(qlink::QlinkClient* client) {
  net::Connection* connection = client->connection();
  if (!connection) return;
  qlink::Connect msg;
  msg.mid = nub::createUuid();
  msg.appid = appid_.get();
  msg.cid = cid_.get();
  msg.uid = isBinded_ ? std::string() : uid_.get();
  msg.token = userToken_.get();
  msg.option = 0;
  msg.platform = static_cast<uint8_t>(platform_.load());
  msg.heartbeat = static_cast<uint32_t>(heartbeat_.load());
  msg.serverToken = token_.get();
  msg.version = version();
  msg.group = group_.get();
  msg.data = data_.get();

  const unsigned int id = connection->getConnId();
  const unsigned int old = connid_;
  if (old != 0 && old != id) closeConnection(old);
  NUB_LOG_INFO << "new connection id: " << id;
  connid_ = id;
  client->accept(new AppLink(), nullptr);
  client->keealive(heartbeat_);
  status_ = STATUS_AUTHENTICATING;
  int sent = -1;
  try {
    sent = client->connect(msg, contextOf(id), &app_connect_callback, connectTimeoutMs_);
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "connect send failed: " << e.what();
  }
  if (sent != 0) client->close(-4, "connection error");
}

void app_connect_callback(int status, void* const& context, const qlink::Connect& request,
                          const qlink::ConnectAck& answer) {
  App& app = App::instance();
  const unsigned int id = idOf(context);
  if (status != 0) {
    NUB_LOG_ERROR << "connect call status: " << status;
    app.closeConnection(id, -4, "connection error");
    return;
  }
  if (answer.code == 0) {
    app.resetAutoCycle();
    app.handleConnected(id, request, answer);
    mo::ConnectStat::instance().stat(true);
    return;
  }
  app.closeConnection(id, answer.code, answer.msg.c_str());
}

void App::handleConnected(unsigned int connId, const qlink::Connect& request, const qlink::ConnectAck& answer) {
  status_ = STATUS_IDLE;
  assignedCid_.set(answer.cid);
  token_.set(answer.token);
  Context context;
  context.cid = answer.cid;
  context.uid = request.uid;
  context.token = answer.token;
  context.mid = request.mid;
  setContext(connId, context);
  if (stop_ || redo_) {
    NUB_LOG_INFO << "connid: " << connId << " token: " << MaskToken(answer.token)
                 << " set stop or redo, need to close current connection";
    closeConnection(connId);
    return;
  }
  std::vector<int32_t> keys;
  statusHandlers_.get_all_keys(keys);
  NUB_LOG_INFO << "connid: " << connId << " token: " << MaskToken(answer.token)
               << " auth success handler size: " << static_cast<unsigned long>(keys.size());
  reportStatus(AppException(0, "success"), context);
}

void App::onDisconnected(qlink::QlinkClient* client, int code, const char* reason) {
  const std::string why = reason ? reason : "";
  const unsigned int id = client->connection() ? client->connection()->getConnId() : 0;
  std::vector<uint32_t> ids;
  contexts_.get_all_keys(ids);
  NUB_LOG_INFO << "connection id: " << id << "|" << connid_.load() << " code: " << code << "|" << why
               << " auto: " << autoConnect_.load() << " stop: " << stop_.load() << " redo: " << redo_.load()
               << " bind:" << isBinded_.load() << "|" << uid_.get()
               << " context size: " << static_cast<unsigned long>(ids.size());
  if (isBinded_.exchange(false)) {
    uid_.set("");
    NUB_LOG_INFO << "clean bind info.";
  }
  delete client->detach();
  if (id != 0 && id == connid_) connid_ = 0;
  handleDisconnected(id, code, why);
  if (redo_) {
    const int type = 0;
    startConnect(type);
  } else if (autoConnect_ && !stop_ && code != -11) {
    startTimer();
  }
}

void App::handleDisconnected(unsigned int connId, int code, const std::string& reason) {
  mo::ConnectStat::instance().stat(true);
  mo::SendDataStat::instance().stat(0, true);
  status_ = STATUS_IDLE;
  const AppException exception(code, reason);
  std::vector<int32_t> keys;
  statusHandlers_.get_all_keys(keys);
  NUB_LOG_INFO << "token: " << MaskToken(token_.get()) << " code: " << code << " message: " << exception.what()
               << " handler size: " << static_cast<unsigned long>(keys.size());
  if (stop_) {
    NUB_LOG_INFO << "on stopping process. close timer.";
    closeTimer();
  }
  // The context of the connection that ended; identity fields otherwise.
  Context context;
  getContext(connId, context);
  reportStatus(exception, context);
}

void App::reportStatus(const AppException& exception, const Context& context) {
  std::map<int32_t, StatusHandler> handlers;
  statusHandlers_.get_all_values(handlers);
  for (const auto& h : handlers) {
    try {
      h.second.execute(exception, context);
    } catch (const std::exception& e) {
      NUB_LOG_ERROR << "status callback of module " << h.first << " failed: " << e.what();
    }
  }
}

void app_disconnect_callback(int status, void* const& context, const qlink::Disconnect&,
                             const qlink::DisconnectAck&) {
  if (status != 0) NUB_LOG_ERROR << "disconnect call status: " << status;
  App::instance().closeConnection(idOf(context));
}

void App::onIOSNetChange(bool connected) {
  App& app = instance();
  NUB_LOG_INFO << "IOS net Change. connected:" << connected << " current status:" << (app.connid_ != 0);
  if (connected && app.connid_ == 0) app.reconnect();
}

// ---------------------------------------------------------------- requests

int App::oneway(const std::string& topic, const std::string& mid, const std::string& data) {
  qlink::Push msg;
  msg.traceId = mid;
  msg.topic = topic;
  msg.data = data;
  return qlink::QlinkClient::push(connid_, msg);
}

int App::syncCall(const std::string& topic, const std::string& mid, const std::string& data, std::string& response,
                  int timeoutMs) {
  qlink::Pull msg;
  msg.traceId = mid;
  msg.topic = topic;
  msg.data = data;
  qlink::PullAck answer;
  const int result = qlink::QlinkClient::pull(connid_, msg, answer, timeoutMs);
  if (result != 0) return result;
  response = answer.data;
  return answer.code;
}

int App::asyncCall(const std::string& topic, const std::string& mid, const std::string& data,
                   const std::string& user, CallCallback callback, int timeoutMs) {
  qlink::Pull msg;
  msg.traceId = mid;
  msg.topic = topic;
  msg.data = data;
  std::unique_ptr<PullContext> context(new PullContext(msg, user, callback));
  const int result = qlink::QlinkClient::pull(connid_, msg, context.get(), &app_pull_callback, timeoutMs);
  if (result != 0) return result;
  context.release();  // the pending request owns it now
  return 0;
}

void app_pull_callback(int status, void* const& context, const qlink::PullAck& answer) {
  std::unique_ptr<PullContext> call(static_cast<PullContext*>(context));
  if (!call) return;
  if (status != 0 && call->stat) call->stat->setSuccess(false);
  if (!call->callback) return;
  try {
    call->callback(answer.data, call->user, AppException(status, std::string()));
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "call callback of mid " << call->traceId << " failed: " << e.what();
  }
}

int App::reply(const std::string& data, const Context& context) {
  qlink::PullAck msg;
  msg.data = data;
  msg.code = 0;
  return qlink::QlinkClient::pullAck(connid_, msg, context.sequence);
}

int App::bind(const std::string& uid, const std::string& token, const std::string& auth, int timeoutMs) {
  qlink::Bind msg;
  msg.mid = nub::createUuid();
  msg.cid = cid_.get();
  msg.uid = uid;
  msg.token = token;
  msg.auth = auth;
  qlink::BindAck answer;
  const int result = qlink::QlinkClient::bind(connid_, msg, answer, timeoutMs);
  if (result != 0) return result;
  if (answer.code != 0) {
    NUB_LOG_WARN << " bind fail. rsp code:" << static_cast<int>(answer.code) << " msg:" << answer.msg
                 << " mid:" << msg.mid;
    return answer.code;
  }
  uid_.set(uid);
  isBinded_ = true;
  return 0;
}

int App::unbind(const std::string& uid, int timeoutMs) {
  qlink::Unbind msg;
  msg.mid = nub::createUuid();
  msg.cid = cid_.get();
  msg.uid = uid;
  qlink::UnbindAck answer;
  const int result = qlink::QlinkClient::unbind(connid_, msg, answer, timeoutMs);
  uid_.set("");
  isBinded_ = false;
  if (result != 0) return result;
  if (answer.code != 0) {
    NUB_LOG_WARN << " unbind fail. rsp code:" << static_cast<int>(answer.code) << " msg:" << answer.msg
                 << " mid:" << msg.mid;
    return answer.code;
  }
  return 0;
}

// ---------------------------------------------------------------- registries and dispatch

bool App::subscribe(const std::string& topic, DataCallback callback, int key) {
  if (!callback) return dataHandlers_.erase_by_key(topic);
  return dataHandlers_.insert(topic, DataHandler(callback, key));
}

bool App::subscribe(StatusCallback callback, int key) {
  if (!callback) return statusHandlers_.erase_by_key(key);
  return statusHandlers_.insert(key, StatusHandler(callback, key));
}

bool App::setContext(unsigned int connId, const Context& context) { return contexts_.insert(connId, context); }

bool App::hasContext(unsigned int connId) {
  Context unused;
  return contexts_.find_by_key(connId, unused);
}

void App::getContext(unsigned int connId, Context& context) {
  if (contexts_.erase_by_key(connId, context)) return;
  context.cid = serverCid();
  context.uid = uid_.get();
  context.token = token_.get();
}

void App::onPush(qlink::Qlink*, unsigned long long sn, const qlink::Push& msg) {
  handleIncoming(1, sn, msg.topic, msg.traceId, msg.data);
}

void App::onPull(qlink::Qlink*, unsigned long long sn, const qlink::Pull& msg) {
  handleIncoming(2, sn, msg.topic, msg.traceId, msg.data);
}

void App::handleIncoming(int kind, unsigned long long sn, const std::string& topic, const std::string& mid,
                         const std::string& data) {
  Context context;
  context.kind = kind;
  context.sequence = sn;
  context.platform = platform_;
  context.cid = serverCid();
  context.uid = uid_.get();
  context.token = token_.get();
  context.topic = topic;
  context.mid = mid;
  handleData(data, context);
}

void App::handleData(const std::string& data, const Context& context) {
  mo::setStatData("base:recv", 1);
  DataHandler handler;
  if (!dataHandlers_.find_by_key(context.topic, handler) && !dataHandlers_.find_by_key("*", handler)) {
    NUB_LOG_WARN << "topic: " << context.topic << " no handler";
    return;
  }
  try {
    handler.execute(data, context);
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "data callback of topic " << context.topic << " failed: " << e.what();
  }
}

// ---------------------------------------------------------------- versions and monitor

std::string App::version() { return std::string("fix-macos") + "/" + "3.4.3" + "." + "611" + "-" + "5160a6d"; }

void App::setModuleVersion(int module, int number, const std::string& text) {
  moduleVersions_.erase_by_key(module);
  moduleVersions_.insert(module, text);
  const char* name = nullptr;
  switch (module) {
    case 1: name = "[base]"; break;
    case 2: name = "[ im ]"; break;
    case 3: name = "[push]"; break;
    case 4: name = "[rtc ]"; break;
    default: break;
  }
  if (name) {
    NUB_LOG_INFO << "--- module: " << name << ", version num: " << number << " str:" << text;
  } else {
    NUB_LOG_WARN << "--- unknow module: " << module << ", version: " << number;
  }
}

std::map<int, std::string> App::versions() {
  std::map<int32_t, std::string> out;
  moduleVersions_.get_all_values(out);
  return std::map<int, std::string>(out.begin(), out.end());
}

std::string app_get_version() {
  std::string list;
  for (const auto& v : App::instance().versions()) list += std::to_string(v.first) + ":" + v.second + ";";
  return list;
}

bool app_monitor_report(int type, const nub::Json::Value& data) {
  App& app = App::instance();
  const std::string cid = app.serverCid();
  const std::string did = app.deviceId();
  const std::string uid = app.uid();
  if (app.cid().empty() && did.empty() && uid.empty()) return false;
  nub::Json::Value report(nub::Json::objectValue);
  report["time"] = static_cast<nub::Json::Int64>(std::time(nullptr));
  report["cid"] = cid;
  report["did"] = did;
  report["uid"] = uid;
  report["token"] = app.token();
  report["platform"] = app.platform();
  report["type"] = type;
  report["data"] = data;
  report["version"] = app_get_version();
  const std::string text = report.toStyledString();
  if (type != 1) NUB_LOG_DEBUG << "report data to server. type:" << type;
  if (app.oneway(QLINK_MONITOR_MESSAGE, nub::createUuid(), text) == 0) return true;

  const std::string url = app.url() + "/monitor/api/report";
  if (type != 1) NUB_LOG_DEBUG << "report data to server by http. URL:" << url;
  char timestamp[32];
  std::snprintf(timestamp, sizeof timestamp, "%ld", static_cast<long>(std::time(nullptr)));
  const std::string appid = app.appid();
  ehttp::HttpMap headers;
  headers["appid"] = appid;
  headers["timestamp"] = timestamp;
  headers["signature"] = nub::MD5(appid + ":" + timestamp + app.reportSuffix()).toString();
  ehttp::HttpStrRsp rsp;
  ehttp::HttpClient::Post(url, headers, text, rsp, app.gatewayTimeout());
  return true;
}

void app_monitor_remote(const std::string& data, const Context& context) {
  std::string answer;
  mo::remote(data, answer);
  App::instance().reply(answer, context);
}

bool app_remote_set_group(const nub::Json::Value& request, nub::Json::Value&) {
  const nub::Json::Value* data = member(request, "data");
  const nub::Json::Value* group = data ? member(*data, "group") : nullptr;
  if (!group || !group->isString()) return false;
  App::instance().setGroup(group->asString());
  App::instance().reconnect();
  return true;
}

bool app_remote_get_version(const nub::Json::Value&, nub::Json::Value& reply) {
  for (const auto& v : App::instance().versions()) reply[std::to_string(v.first)] = v.second;
  return true;
}

bool app_remote_reconnect(const nub::Json::Value&, nub::Json::Value&) {
  App::instance().reconnect();
  return true;
}

bool app_remote_disconnect(const nub::Json::Value&, nub::Json::Value&) {
  App::instance().disconnect();
  return true;
}

}  // namespace ms
