// The client core: one process-wide connection from the application to its
// messaging server. It finds the server through the gateway, connects and
// authenticates, reconnects after failures and network changes, sends
// pushes and calls, binds users, and hands incoming data and status changes
// to the modules' callbacks.
//
// Threads: the connect and close tasks, the server connection, its replies,
// incoming messages and the retry timer all live on the io worker of routing
// id 1. Callbacks registered with module key 0 run on that worker; they must
// not block, and a blocking call made from one (syncCall, bind, unbind)
// deadlocks: its reply would have to arrive on the very worker it blocks.
// The gateway lookup is a blocking HTTP request on that worker too (up to
// the gateway time-out).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "base/app/src/api.h"
#include "qlink_base/app_status.h"
#include "qlink_base/handler.h"
#include "base/deps/log/nub_log.h"
#include "qlink_base/ms_common.h"
#include "base/deps/monitor/m_monitor.h"
#include "base/deps/net/net_handler.h"
#include "base/deps/qlink/qlink_client.h"
#include "base/deps/utils/nub_container.h"
#include "qlink_base/nub_json.h"

namespace ms {

// One pending asynchronous call: its request, the caller's text and
// callback, and the call statistic current when it was made.
class PullContext : public qlink::Pull {
 public:
  PullContext(const qlink::Pull& pull, const std::string& user, CallCallback callback)
      : qlink::Pull(pull), user(user), callback(callback), stat(mo::AutoStatEx::get()) {}

  std::string user;
  CallCallback callback;
  nub::RcVar<mo::AutoStat> stat;
};

class App : public qlink::Qlink::Handler, public qlink::QlinkClient::Listener, public net::Handler {
 public:
  enum STATUS_TYPE {
    STATUS_IDLE = 0,
    STATUS_GATEWAY = 1,
    STATUS_CONNECTING = 2,
    STATUS_AUTHENTICATING = 3,
    STATUS_DISCONNECTING = 4,
    STATUS_CLOSING = 5,
  };

  // Fixed waits; each has a setter so tests can shorten it.
  static const int CONNECT_TIMEOUT_MS = 5000;
  static const int DISCONNECT_TIMEOUT_MS = 3000;
  static const int GATEWAY_TIMEOUT_MS = 15000;
  static const char* const DEFAULT_CA_FILE;
  static const char* const DEFAULT_REPORT_SUFFIX;

  static App& instance();

  // ---- life cycle
  int initialize(const std::string& appid, PLATFORM_TYPE platform, int workThreads, int ioThreads);
  void initForTest(const std::string& appid, PLATFORM_TYPE platform);
  void finalize();
  int connect(const std::string& url, const std::string& cid, const std::string& uid, const std::string& token,
              const std::string& data);
  int reconnect();
  int disconnect();

  // ---- settings (effective at the next connect)
  void setGroup(const std::string& group);
  int setHeartbeat(int seconds);
  void setSslEnable(bool enable);
  void setAutoConnect(bool enable);
  void setStatus(STATUS_TYPE status) { status_ = status; }
  // The CA file that the TLS server connection and the HTTPS gateway are
  // verified against.
  void setCaFile(const std::string& path);
  std::string caFile();
  // Shared with the report service: ends the text the HTTP report signs.
  void setReportSuffix(const std::string& suffix);
  std::string reportSuffix() { return reportSuffix_.get(); }
  void setConnectTimeout(int ms) { connectTimeoutMs_ = ms; }
  void setDisconnectTimeout(int ms) { disconnectTimeoutMs_ = ms; }
  // Also the time-out of the HTTP monitor report.
  void setGatewayTimeout(int ms) { gatewayTimeoutMs_ = ms; }
  int gatewayTimeout() const { return gatewayTimeoutMs_; }

  // ---- state
  bool sslEnable() const { return sslEnable_; }
  bool autoConnect() const { return autoConnect_; }
  bool isBinded() const { return isBinded_; }
  bool isStopped() const { return stop_; }
  bool redoPending() const { return redo_; }
  uint32_t autoCycle() const { return autoCycle_; }
  uint32_t connid() const { return connid_; }
  bool isConnected() const { return connid_ != 0; }
  int heartbeat() const { return heartbeat_; }
  STATUS_TYPE status() const { return static_cast<STATUS_TYPE>(status_.load()); }
  PLATFORM_TYPE platform() const { return platform_; }
  bool initialized() const { return initialized_; }
  std::string appid() { return appid_.get(); }
  std::string cid() { return cid_.get(); }
  std::string deviceId() { return deviceId_.get(); }
  std::string uid() { return uid_.get(); }
  std::string url() { return url_.get(); }
  std::string data() { return data_.get(); }
  std::string group() { return group_.get(); }
  std::string token() { return token_.get(); }
  // The cid given to connect, else the one the server assigned.
  std::string serverCid();
  bool getOnlineInfo(OnlineInfo& info);

  // ---- connection tasks and timer (io worker of routing id 1)
  void closeConnection(unsigned int connId);
  void closeConnection(unsigned int connId, int code, const char* reason);
  void startTimer();
  void closeTimer();
  void resetAutoCycle();
  void startConnect(const int& type);
  void closeConnect(const int& type);
  void handleConnected(unsigned int connId, const qlink::Connect& request, const qlink::ConnectAck& answer);
  void handleDisconnected(unsigned int connId, int code, const std::string& reason);
  static void onIOSNetChange(bool connected);

  // ---- requests on the current connection
  int oneway(const std::string& topic, const std::string& mid, const std::string& data);
  int syncCall(const std::string& topic, const std::string& mid, const std::string& data, std::string& response,
               int timeoutMs);
  int asyncCall(const std::string& topic, const std::string& mid, const std::string& data, const std::string& user,
                CallCallback callback, int timeoutMs);
  int reply(const std::string& data, const Context& context);
  int bind(const std::string& uid, const std::string& token, const std::string& auth, int timeoutMs);
  int unbind(const std::string& uid, int timeoutMs);

  // ---- registries; a second registration under a key keeps the first
  bool subscribe(const std::string& topic, DataCallback callback, int key);
  bool subscribe(StatusCallback callback, int key);
  bool setContext(unsigned int connId, const Context& context);
  bool hasContext(unsigned int connId);
  void getContext(unsigned int connId, Context& context);
  // A push (kind 1) or pull (kind 2) from the server, with its context.
  void handleIncoming(int kind, unsigned long long sn, const std::string& topic, const std::string& mid,
                      const std::string& data);
  void handleData(const std::string& data, const Context& context);

  // ---- module versions
  void setModuleVersion(int module, int number, const std::string& text);
  std::map<int, std::string> versions();
  static std::string version();

  // ---- outside input, checked
  // The gateway's reply: true when "ip" is a string and "port" an integer
  // in 1..65535; random is 0 unless an unsigned integer is given.
  static bool parseGatewayReply(const nub::Json::Value& body, std::string& ip, int& port, uint64_t& random);
  // The device id of connect data ("auth"."device"."device_id", else
  // "device"."device_id"); false (out untouched) when there is none or the
  // text is not a JSON object. error gets the parser's complaint.
  static bool readDeviceId(const std::string& data, std::string& deviceId, std::string& error);

  // qlink::Qlink::Handler
  void onPull(qlink::Qlink* qlink, unsigned long long sn, const qlink::Pull& msg) override;
  void onPush(qlink::Qlink* qlink, unsigned long long sn, const qlink::Push& msg) override;
  void onBind(qlink::Qlink*, unsigned long long, const qlink::Bind&) override {}
  void onUnbind(qlink::Qlink*, unsigned long long, const qlink::Unbind&) override {}
  void onConnect(qlink::Qlink*, unsigned long long, const qlink::Connect&) override {}
  void onDisconnect(qlink::Qlink*, unsigned long long, const qlink::Disconnect&) override {}

  // qlink::QlinkClient::Listener
  void onConnected(qlink::QlinkClient* client) override;
  void onDisconnected(qlink::QlinkClient* client, int code, const char* reason) override;

  // net::Handler: the retry timer expired.
  void handle(int event) override;

 private:
  // A text field with its own lock, held only for the copy in or out.
  class Text {
   public:
    std::string get() {
      nub::ScopLock<nub::SpinLock> guard(lock_);
      return value_;
    }
    void set(const std::string& value) {
      nub::ScopLock<nub::SpinLock> guard(lock_);
      value_ = value;
    }
    bool empty() {
      nub::ScopLock<nub::SpinLock> guard(lock_);
      return value_.empty();
    }

   private:
    nub::SpinLock lock_;
    std::string value_;
  };

  App();
  ~App() override;
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  bool getHostByAppid(const std::string& url, std::string& ip, int& port, uint64_t& random, std::string& error);
  bool connectQlinkServer(const std::string& ip, int port, int timeoutSeconds);
  void reportStatus(const AppException& exception, const Context& context);

  std::atomic<bool> sslEnable_{true};
  std::atomic<bool> initialized_{false};
  std::atomic<bool> autoConnect_{true};
  std::atomic<bool> isBinded_{false};
  std::atomic<bool> stop_{false};
  std::atomic<bool> redo_{false};
  std::atomic<uint32_t> autoCycle_{1};
  std::atomic<uint32_t> connid_{0};
  std::atomic<int32_t> heartbeat_{30};
  std::atomic<int> status_{STATUS_IDLE};
  std::atomic<int32_t> platform_{0};
  Text appid_;
  Text cid_;
  Text assignedCid_;
  Text deviceId_;
  Text uid_;
  Text userToken_;
  Text url_;
  Text data_;
  Text group_;
  Text token_;
  nub::Map<int32_t, std::string> moduleVersions_;
  nub::Map<uint32_t, Context> contexts_;
  nub::Map<int32_t, StatusHandler> statusHandlers_;
  nub::Map<std::string, DataHandler> dataHandlers_;

  Text caFile_;
  Text reportSuffix_;
  std::atomic<int> connectTimeoutMs_{CONNECT_TIMEOUT_MS};
  std::atomic<int> disconnectTimeoutMs_{DISCONNECT_TIMEOUT_MS};
  std::atomic<int> gatewayTimeoutMs_{GATEWAY_TIMEOUT_MS};
};

// Reply callbacks of the Connect and Disconnect requests; context carries
// the connection id.
void app_connect_callback(int status, void* const& context, const qlink::Connect& request,
                          const qlink::ConnectAck& answer);
void app_disconnect_callback(int status, void* const& context, const qlink::Disconnect& request,
                             const qlink::DisconnectAck& answer);
// Reply callback of asyncCall; context is the call's PullContext.
void app_pull_callback(int status, void* const& context, const qlink::PullAck& answer);

// The module version list: "<id>:<text>;" per module in id order.
std::string app_get_version();
// The monitor's report callback: a push on "monitor/data", else an HTTP POST.
bool app_monitor_report(int type, const nub::Json::Value& data);
// Data callback of "remote/data": answers the server's monitor request.
void app_monitor_remote(const std::string& data, const Context& context);
// Remote monitor methods.
bool app_remote_set_group(const nub::Json::Value& request, nub::Json::Value& reply);
bool app_remote_get_version(const nub::Json::Value& request, nub::Json::Value& reply);
bool app_remote_reconnect(const nub::Json::Value& request, nub::Json::Value& reply);
bool app_remote_disconnect(const nub::Json::Value& request, nub::Json::Value& reply);

}  // namespace ms
