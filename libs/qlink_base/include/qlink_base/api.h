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
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "qlink_base/app_status.h"
#include "qlink_base/handler.h"
#include "qlink_base/log_types.h"
#include "qlink_base/ms_common.h"
#include "qlink_base/route.h"
#include "qlink_base/rtmp_records.h"
#include "qlink_base/rtp_records.h"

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

// ---- legacy interface, kept for older applications

typedef void (*ConnectCallback)(const std::string& cid, const std::string& token);
typedef void (*DisconnectCallback)(int code, const std::string& message);

bool IsConnected();
int Kill();
int Quit(bool);
int Terminate();
int Exit();
int Bind(const std::string& uid, const std::string& token, const std::string& auth);
int Unbind(const std::string& uid);
int Reconnect();
int SetHeartbeat(int seconds);
int GetHeartBeat();
std::string GetSdkVersion();
int GetPlatform();
std::string GetUid();
std::string GetAppid();
bool GetIsBind();
void SetLogLevel(int level);
void SetLogCallBack(LogCallback callback, bool);
void SetVersion();

// True when the connect task was queued.
bool Init(const std::string& domain, const std::string& appid, const std::string& cid, const std::string& uid,
          const std::string& token, PLATFORM_TYPE platform, const std::string& data);
bool InitForTest(const std::string& domain, const std::string& appid, const std::string& cid,
                 const std::string& uid, const std::string& token, PLATFORM_TYPE platform, const std::string& data);
void EnableHttpProtocol(bool enable);
int SetConnectCallBack(ConnectCallback callback);
int SetDisconnectCallback(DisconnectCallback callback);
int SetDataCallback(const std::string& topic, DataCallback callback);
int SetDefaultDataCallback(DataCallback callback);
// The last status in the legacy numbering and its text.
std::pair<int, std::string> GetRecentlyLoginErrMsg();
std::shared_ptr<BaseResponse> SendData(const std::string& data, const Context& context);
// (syncCall's result, the generated message id).
std::pair<int, std::string> CallCommand(const std::string& topic, const std::string& data, std::string& response,
                                        int timeoutMs);
std::pair<int, std::string> AsyncCallCommand(const std::string& topic, const std::string& data, int64_t,
                                             void (*callback)(const std::string&, int, int64_t), int);
void SetUnbind();
void oldSdkOnStatus(const AppException& exception, const Context& context);
void oldSdkOnData(const std::string& data, const Context& context);

// Clears the recent status record (start and stop do this).
void resetRecentStatus();

// ---- routed calls (target kinds and result codes: route.h)
int rpcOnewayServer(const std::string& method, const std::string& mid, const std::string& data);
int rpcOnewayByCid(const std::string& cid, const std::string& method, const std::string& mid,
                   const std::string& data);
int rpcOnewayByUid(const std::string& uid, int option, const std::string& method, const std::string& mid,
                   const std::string& data);
int rpcOnewayByToken(const std::string& token, const std::string& method, const std::string& mid,
                     const std::string& data);
int rpcSyncCallServer(const std::string& method, const std::string& mid, const std::string& data,
                      std::string& response, int timeoutMs);
int rpcSyncCallByCid(const std::string& cid, const std::string& method, const std::string& mid,
                     const std::string& data, std::string& response, int timeoutMs);
int rpcSyncCallByUid(const std::string& uid, int option, const std::string& method, const std::string& mid,
                     const std::string& data, std::string& response, int timeoutMs);
int rpcSyncCallByToken(const std::string& token, const std::string& method, const std::string& mid,
                       const std::string& data, std::string& response, int timeoutMs);
int rpcAsyncCallServer(const std::string& method, const std::string& mid, const std::string& data,
                       const std::string& user, RouteCallCallback callback, int timeoutMs);
int rpcAsyncCallByCid(const std::string& cid, const std::string& method, const std::string& mid,
                      const std::string& data, const std::string& user, RouteCallCallback callback, int timeoutMs);
int rpcAsyncCallByUid(const std::string& uid, int option, const std::string& method, const std::string& mid,
                      const std::string& data, const std::string& user, RouteCallCallback callback, int timeoutMs);
int rpcAsyncCallByToken(const std::string& token, const std::string& method, const std::string& mid,
                        const std::string& data, const std::string& user, RouteCallCallback callback,
                        int timeoutMs);
int rpcReply(const std::string& data, const Context& context);
// rpcBind is declared in route.h.

// ---- media calls: run on the io worker of routing id 2 (RTMP) or 3 (RTP);
// the waiting ones block the caller, so never call them from an io worker.
int rtmpCreate(RtmpCallback callback);
int rtmpRelease(int clientId);
int rtmpPlay(int clientId, const std::string& url, unsigned timeoutMs);
int rtmpPublish(int clientId, const std::string& url, unsigned timeoutMs);
int rtmpPause(int clientId, bool pause);
int rtmpSeek(int clientId, unsigned timeMs);
// 0 queued, -1 refused, ERR_ARGUMENT for null data; the send's own result
// is dropped.
int rtmpSendRawStream(int clientId, const char* data, unsigned size, const RtmpCodecInfo& info);

int rtpSetPortRange(uint16_t first, uint16_t last);
int rtpCreateTransport(RtpCallback listener, const RtpTransportInfo& info, int recvTimeout, const std::string& ctx);
int rtpDeleteTransport(int channel);
// -1 when not scheduled, else the transport's result (0: end filled).
int rtpGetTransport(int channel, RtpSocketEnd& end);
int rtpAddStream(int channel, const MediaDescription& desc);
int rtpDelStream(int channel, unsigned int ssrc);
int rtpPauseStream(int channel, unsigned int ssrc);
int rtpResumeStream(int channel, unsigned int ssrc);
// As rtmpSendRawStream.
int rtpSendStream(int channel, unsigned int ssrc, unsigned int timestamp, const char* data, int size);
int rtpRequestKeyFrame(int channel, unsigned int ssrc, int type);
unsigned int rtpGenSsrc(int channel);

// Two upper-case hex digits per byte into dst (2 * count chars, no
// terminator); nothing when src or dst is null.
void to_hex(const unsigned char* src, int count, char* dst);
// Logs a full intra request for ssrc as "size:" and "hex:"; sends nothing.
void generate_fri(unsigned int ssrc);

}  // namespace ms
