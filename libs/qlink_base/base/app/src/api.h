// The public interface of the messaging base library: set-up, settings,
// callbacks, connection control, binding and messaging, as free functions
// over the process-wide client core. Modules built on the library include
// this header only.
//
// Callbacks registered under module id 0 run on the io worker that delivers
// the event and must not block; any other id runs them, in order, on that
// id's callback worker. bind, unbind and syncCall block the caller and must
// not be called from an id-0 callback.
#pragma once

#include <cstdint>
#include <string>

#include "base/app/src/app_status.h"
#include "base/app/src/handler.h"
#include "base/app/src/ms_common.h"
#include "base/deps/log/nub_log.h"

namespace ms {

// The host platform number; stored and sent unchanged (its low byte goes
// on the wire).
typedef int32_t PLATFORM_TYPE;

// Completion of an asynchronous call: response data, the caller's text and
// the transport status (code 0 success, -1 time-out, -2 closed, ...).
typedef void (*CallCallback)(const std::string& response, const std::string& user, const AppException& exception);

// file, line, function, level (0 debug .. 4 fatal), text.
typedef nub::LogCallback LogCallback;

// Keys under which a module registers its callbacks and its version.
enum MODULE_ID {
  MODULE_NONE = 0,  // callbacks run on the delivering io worker
  MODULE_BASE = 1,
  MODULE_IM = 2,
  MODULE_PUSH = 3,
  MODULE_RTC = 4,
};

struct OnlineInfo {
  int32_t platform = 0;
  std::string cid;
  std::string uid;
  std::string token;
};

// Result record of the older send call; the modules' responses derive from it.
class BaseResponse {
 public:
  BaseResponse() = default;
  BaseResponse(const BaseResponse&) = default;
  BaseResponse& operator=(const BaseResponse&) = default;
  virtual ~BaseResponse();

  int32_t code = -21;  // -21 until a result is stored
  std::string msg;
  std::string mid;
};

// ---- set-up and settings
int init(const std::string& appid, PLATFORM_TYPE platform, int workThreads, int ioThreads);
int destroy();
int setAutoConnect(bool enable);
int setSslEnable(bool enable);
int setHeartbeat(int seconds);
int setGroup(const std::string& group);
// Kept for callers; does nothing.
int setDBPath(const std::string& path);
// The CA file of the TLS server connection and the HTTPS gateway.
int setCaFile(const std::string& path);
// The text that ends what the HTTP monitor report signs.
int setReportSuffix(const std::string& suffix);
void setLogLevel(int level);
void setLogCallback(LogCallback callback);
void setLogCallback(const std::string& module, LogCallback callback);

// ---- callbacks; a second registration under one id or topic keeps the
// first and returns false, a null callback removes the registration.
bool setStatusCallback(StatusCallback callback, int module);
bool setStatusCallback(StatusCallback callback);
bool setRecvCallback(const std::string& topic, DataCallback callback, int module);
bool setTopicDataCallback(const std::string& topic, DataCallback callback);
// Receives the data of every topic without a callback of its own.
void setDefaultDataCallback(DataCallback callback);
int setModuleVersion(int module, int number, const std::string& text);

// ---- connection control and state
// 0 when the connect task was queued, -1 when the io workers refused it.
int start(const std::string& url, const std::string& cid, const std::string& uid, const std::string& token,
          const std::string& data);
int stop();
// True from the moment the TCP or TLS connection is up until it is lost.
bool isOnline();
// False (info untouched) without a connection.
bool getOnlineInfo(OnlineInfo& info);
std::string getAppid();
int getPlatform();
std::string getCid();
std::string getUid();
std::string getToken();
std::string getVersion();
bool isBind();

// ---- binding and messaging on the current connection; -4 without one
int bind(const std::string& uid, const std::string& token, const std::string& auth, int timeoutMs);
int unbind(const std::string& uid, int timeoutMs);
int oneway(const std::string& topic, const std::string& mid, const std::string& data);
// The transport's error, else the server's result byte; response holds the
// reply's data only after a transport success.
int syncCall(const std::string& topic, const std::string& mid, const std::string& data, std::string& response,
             int timeoutMs);
// 0: callback runs exactly once later; else it never runs.
int asyncCall(const std::string& topic, const std::string& mid, const std::string& data, const std::string& user,
              CallCallback callback, int timeoutMs);
// Answers the received call that context describes.
int reply(const std::string& data, const Context& context);

}  // namespace ms
