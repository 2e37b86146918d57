#include "base/app/src/api.h"

#include <cctype>
#include <cstring>

#include "base/app/src/app.h"
#include "base/app/src/token_mask.h"
#include "base/deps/net/net_scheduler.h"
#include "base/deps/rtp/media_server/rtp_rtcp.h"
#include "base/deps/rtp/rtp_client.h"
#include "base/deps/rtmp/rtmp_connection.h"
#include "qlink_base/nub_string.h"
#include "qlink_base/nub_uuid.h"

namespace ms {

BaseResponse::~BaseResponse() = default;

int init(const std::string& appid, PLATFORM_TYPE platform, int workThreads, int ioThreads) {
  return App::instance().initialize(appid, platform, workThreads, ioThreads);
}

int destroy() {
  App::instance().finalize();
  return 0;
}

int setAutoConnect(bool enable) {
  App::instance().setAutoConnect(enable);
  return 0;
}

int setSslEnable(bool enable) {
  App::instance().setSslEnable(enable);
  return 0;
}

int setHeartbeat(int seconds) {
  App::instance().setHeartbeat(seconds);
  return 0;
}

int setGroup(const std::string& group) {
  App::instance().setGroup(group);
  return 0;
}

int setDBPath(const std::string&) { return 1; }

int setCaFile(const std::string& path) {
  App::instance().setCaFile(path);
  return 0;
}

int setReportSuffix(const std::string& suffix) {
  App::instance().setReportSuffix(suffix);
  return 0;
}

void setLogLevel(int level) { nub::Log::setLevel(level); }

void setLogCallback(LogCallback callback) { nub::Log::setLogCallback(callback, LOG_TAG_BASE); }

void setLogCallback(const std::string& module, LogCallback callback) { nub::Log::setLogCallback(callback, module); }

bool setStatusCallback(StatusCallback callback, int module) { return App::instance().subscribe(callback, module); }

bool setStatusCallback(StatusCallback callback) { return setStatusCallback(callback, MODULE_BASE); }

bool setRecvCallback(const std::string& topic, DataCallback callback, int module) {
  return App::instance().subscribe(topic, callback, module);
}

bool setTopicDataCallback(const std::string& topic, DataCallback callback) {
  return setRecvCallback(topic, callback, MODULE_BASE);
}

void setDefaultDataCallback(DataCallback callback) { setRecvCallback("*", callback, MODULE_BASE); }

int setModuleVersion(int module, int number, const std::string& text) {
  App::instance().setModuleVersion(module, number, text);
  return 0;
}

int start(const std::string& url, const std::string& cid, const std::string& uid, const std::string& token,
          const std::string& data) {
  resetRecentStatus();
  return App::instance().connect(url, cid, uid, token, data);
}

int stop() {
  resetRecentStatus();
  App::instance().disconnect();
  return 0;
}

bool isOnline() { return App::instance().isConnected(); }

bool getOnlineInfo(OnlineInfo& info) { return App::instance().getOnlineInfo(info); }

std::string getAppid() { return App::instance().appid(); }

int getPlatform() { return App::instance().platform(); }

std::string getCid() { return App::instance().cid(); }

std::string getUid() { return App::instance().uid(); }

std::string getToken() { return App::instance().token(); }

std::string getVersion() { return App::version(); }

bool isBind() { return App::instance().isBinded(); }

int bind(const std::string& uid, const std::string& token, const std::string& auth, int timeoutMs) {
  return App::instance().bind(uid, token, auth, timeoutMs);
}

int unbind(const std::string& uid, int timeoutMs) { return App::instance().unbind(uid, timeoutMs); }

int oneway(const std::string& topic, const std::string& mid, const std::string& data) {
  return App::instance().oneway(topic, mid, data);
}

int syncCall(const std::string& topic, const std::string& mid, const std::string& data, std::string& response,
             int timeoutMs) {
  return App::instance().syncCall(topic, mid, data, response, timeoutMs);
}

int asyncCall(const std::string& topic, const std::string& mid, const std::string& data, const std::string& user,
              CallCallback callback, int timeoutMs) {
  return App::instance().asyncCall(topic, mid, data, user, callback, timeoutMs);
}

int reply(const std::string& data, const Context& context) { return App::instance().reply(data, context); }

// ---- legacy interface

OldSdkConfig s_oldConfig;
ConnectCallback s_connCB = nullptr;
DisconnectCallback s_disConnCB = nullptr;

namespace {

const char kNotRecommended[] = "this function was not recommended, please read the manual to replace it.";

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  const size_t n = strlen(prefix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

void resetRecentStatus() {
  nub::ScopLock<nub::Mutex> lock(s_oldConfig.mutex);
  s_oldConfig.lastCode = 0;
  s_oldConfig.lastMessage.clear();
}

bool IsConnected() { return isOnline(); }
int Kill() { return stop(); }
int Quit(bool) { return stop(); }
int Terminate() { return stop(); }
int Exit() {
  NUB_LOG_INFO << "exit sdk.";
  return stop();
}
int Bind(const std::string& uid, const std::string& token, const std::string& auth) {
  return bind(uid, token, auth, 3000);
}
int Unbind(const std::string& uid) { return unbind(uid, 3000); }
int Reconnect() { return App::instance().reconnect(); }
int SetHeartbeat(int seconds) { return setHeartbeat(seconds); }
int GetHeartBeat() { return App::instance().heartbeat(); }
std::string GetSdkVersion() { return getVersion(); }
int GetPlatform() { return getPlatform(); }
std::string GetUid() { return getUid(); }
std::string GetAppid() { return getAppid(); }
bool GetIsBind() { return isBind(); }
void SetLogLevel(int level) { nub::Log::setLevel(level); }
void SetLogCallBack(LogCallback callback, bool) { nub::Log::setLogCallback(callback, LOG_TAG_BASE); }
void SetVersion() {}

bool Init(const std::string& domain, const std::string& appid, const std::string& cid, const std::string& uid,
          const std::string& token, PLATFORM_TYPE platform, const std::string& data) {
  {
    nub::ScopLock<nub::SpinLock> lock(s_oldConfig.initLock);
    if (!s_oldConfig.inited) {
      s_oldConfig.inited = true;
      init(appid, platform, 1, 1);
    }
  }
  std::string address = domain;
  // Only a real scheme counts: a host name may well contain "http".
  if (!StartsWithNoCase(domain, "http://") && !StartsWithNoCase(domain, "https://")) {
    bool useHttp;
    {
      nub::ScopLock<nub::SpinLock> lock(s_oldConfig.schemeLock);
      useHttp = s_oldConfig.useHttp;
    }
    address = (useHttp ? "http://" : "https://") + domain;
  }
  NUB_LOG_INFO << "baseInit appid:" << appid << " platform:" << platform << " domain:" << address << " uid:" << uid
               << " cid:" << cid;
  // The token is a credential and the data may hold personal details.
  NUB_LOG_DEBUG << "baseInit token:" << MaskToken(token) << " data:(" << data.size() << " bytes)";
  setAutoConnect(true);
  return start(address, cid, uid, token, data) == 0;
}

bool InitForTest(const std::string& domain, const std::string& appid, const std::string& cid,
                 const std::string& uid, const std::string& token, PLATFORM_TYPE platform, const std::string& data) {
  App::instance().initForTest(appid, platform);
  return Init(domain, appid, cid, uid, token, platform, data);
}

void EnableHttpProtocol(bool enable) {
  nub::ScopLock<nub::SpinLock> lock(s_oldConfig.schemeLock);
  s_oldConfig.useHttp = enable;
}

int SetConnectCallBack(ConnectCallback callback) {
  {
    nub::ScopLock<nub::Mutex> lock(s_oldConfig.mutex);
    s_connCB = callback;
  }
  return setStatusCallback(&oldSdkOnStatus, MODULE_BASE);
}

int SetDisconnectCallback(DisconnectCallback callback) {
  {
    nub::ScopLock<nub::Mutex> lock(s_oldConfig.mutex);
    s_disConnCB = callback;
  }
  return setStatusCallback(&oldSdkOnStatus, MODULE_BASE);
}

void oldSdkOnStatus(const AppException& exception, const Context& context) {
  const int code = exception.code;
  if (code == 0) {
    ConnectCallback cb;
    {
      nub::ScopLock<nub::Mutex> lock(s_oldConfig.mutex);
      s_oldConfig.lastCode = 0;
      s_oldConfig.lastMessage = "connect success.";
      cb = s_connCB;
    }
    if (cb)
      cb(context.cid, context.token);
    else
      NUB_LOG_WARN << "didn't set connect callback.";
    return;
  }
  std::string text = exception.what();
  int legacy = code;
  switch (code) {
    case -11: legacy = -16; break;
    case -4:
    case -3:
    case -2:
      legacy = -15;
      text += " err:" + std::to_string(code);
      break;
    case -1: legacy = -14; break;
    case 2: legacy = -11; break;
    case -1000: legacy = -17; break;
    case -2000: legacy = -22; break;
    default: break;
  }
  NUB_LOG_DEBUG << "disConnectCB code:" << code << " code thrown:" << legacy;
  int previous;
  DisconnectCallback cb;
  {
    nub::ScopLock<nub::Mutex> lock(s_oldConfig.mutex);
    previous = s_oldConfig.lastCode;
    s_oldConfig.lastCode = legacy;
    s_oldConfig.lastMessage = text;
    cb = s_disConnCB;
  }
  if (!cb) {
    NUB_LOG_WARN << "didn't set disconnect callback.";
    return;
  }
  if (legacy == -11 || legacy == -16 || legacy > 0 || previous == 0) cb(legacy, text);
}

int SetDataCallback(const std::string& topic, DataCallback callback) {
  {
    nub::ScopLock<nub::Mutex> lock(s_oldConfig.mutex);
    s_oldConfig.dataCallbacks[topic] = callback;
  }
  setRecvCallback(topic, &oldSdkOnData, MODULE_BASE);
  return 0;
}

int SetDefaultDataCallback(DataCallback callback) { return SetDataCallback("*", callback); }

void oldSdkOnData(const std::string& data, const Context& context) {
  DataCallback cb = nullptr;
  {
    nub::ScopLock<nub::Mutex> lock(s_oldConfig.mutex);
    auto it = s_oldConfig.dataCallbacks.find(context.topic);
    if (it == s_oldConfig.dataCallbacks.end()) it = s_oldConfig.dataCallbacks.find("*");
    if (it != s_oldConfig.dataCallbacks.end()) cb = it->second;
  }
  if (!cb) {
    NUB_LOG_WARN << "no callback. topic:" << context.topic << " mid:" << context.mid;
    return;
  }
  cb(data, context);
}

std::pair<int, std::string> GetRecentlyLoginErrMsg() {
  nub::ScopLock<nub::Mutex> lock(s_oldConfig.mutex);
  return {s_oldConfig.lastCode, s_oldConfig.lastMessage};
}

std::shared_ptr<BaseResponse> SendData(const std::string& data, const Context& context) {
  NUB_LOG_WARN << kNotRecommended;
  auto response = std::make_shared<BaseResponse>();
  const std::string& topic = context.topic;
  const std::string mid = context.mid.empty() ? nub::createUuid() : context.mid;
  if (!topic.empty()) {
    response->code = oneway(topic, mid, data);
    response->msg = mid;
    response->mid = mid;
  } else {
    response->code = -111;
    response->msg = "no topic: " + topic;
    NUB_LOG_WARN << "no set topic.";
  }
  return response;
}

std::pair<int, std::string> CallCommand(const std::string& topic, const std::string& data, std::string& response,
                                        int timeoutMs) {
  const std::string mid = nub::createUuid();
  return {syncCall(topic, mid, data, response, timeoutMs), mid};
}

std::pair<int, std::string> AsyncCallCommand(const std::string&, const std::string&, int64_t,
                                             void (*)(const std::string&, int, int64_t), int) {
  NUB_LOG_WARN << kNotRecommended;
  return {-1, "function was not recommended"};
}

void SetUnbind() { NUB_LOG_ERROR << "dangerous operation! please check you process logic."; }

// ---- routed calls

int rpcOnewayServer(const std::string& method, const std::string& mid, const std::string& data) {
  return Router::instance().rpcOnewayServer(method, mid, data);
}
int rpcOnewayByCid(const std::string& cid, const std::string& method, const std::string& mid,
                   const std::string& data) {
  return Router::instance().rpcOnewayByCid(cid, method, mid, data);
}
int rpcOnewayByUid(const std::string& uid, int option, const std::string& method, const std::string& mid,
                   const std::string& data) {
  return Router::instance().rpcOnewayByUid(uid, option, method, mid, data);
}
int rpcOnewayByToken(const std::string& token, const std::string& method, const std::string& mid,
                     const std::string& data) {
  return Router::instance().rpcOnewayByToken(token, method, mid, data);
}
int rpcSyncCallServer(const std::string& method, const std::string& mid, const std::string& data,
                      std::string& response, int timeoutMs) {
  return Router::instance().rpcSyncCallServer(method, mid, data, response, timeoutMs);
}
int rpcSyncCallByCid(const std::string& cid, const std::string& method, const std::string& mid,
                     const std::string& data, std::string& response, int timeoutMs) {
  return Router::instance().rpcSyncCallByCid(cid, method, mid, data, response, timeoutMs);
}
int rpcSyncCallByUid(const std::string& uid, int option, const std::string& method, const std::string& mid,
                     const std::string& data, std::string& response, int timeoutMs) {
  return Router::instance().rpcSyncCallByUid(uid, option, method, mid, data, response, timeoutMs);
}
int rpcSyncCallByToken(const std::string& token, const std::string& method, const std::string& mid,
                       const std::string& data, std::string& response, int timeoutMs) {
  return Router::instance().rpcSyncCallByToken(token, method, mid, data, response, timeoutMs);
}
int rpcAsyncCallServer(const std::string& method, const std::string& mid, const std::string& data,
                       const std::string& user, RouteCallCallback callback, int timeoutMs) {
  return Router::instance().rpcAsyncCallServer(method, mid, data, user, callback, timeoutMs);
}
int rpcAsyncCallByCid(const std::string& cid, const std::string& method, const std::string& mid,
                      const std::string& data, const std::string& user, RouteCallCallback callback, int timeoutMs) {
  return Router::instance().rpcAsyncCallByCid(cid, method, mid, data, user, callback, timeoutMs);
}
int rpcAsyncCallByUid(const std::string& uid, int option, const std::string& method, const std::string& mid,
                      const std::string& data, const std::string& user, RouteCallCallback callback, int timeoutMs) {
  return Router::instance().rpcAsyncCallByUid(uid, option, method, mid, data, user, callback, timeoutMs);
}
int rpcAsyncCallByToken(const std::string& token, const std::string& method, const std::string& mid,
                        const std::string& data, const std::string& user, RouteCallCallback callback,
                        int timeoutMs) {
  return Router::instance().rpcAsyncCallByToken(token, method, mid, data, user, callback, timeoutMs);
}
int rpcReply(const std::string& data, const Context& context) { return Router::instance().rpcReply(data, context); }

// ---- media calls

namespace {

const unsigned int kRtmpKey = 2;

template <typename A, typename B>
bool RunWaiting(unsigned int key, void (*f)(const A&, B&), const A& a, B& b, const char* name) {
  return net::Scheduler::instance().schedule(key, f, a, b, name);
}

int RunPack(unsigned int key, void (*f)(const nub::Args&, int&), const nub::Args& args, const char* name) {
  int result = -1;
  if (!RunWaiting(key, f, args, result, name)) return -1;
  return result;
}

struct TransportQuery {
  RtpSocketEnd* end = nullptr;
  int result = -1;
};

void GetTransportTask(const int& channel, TransportQuery& query) {
  query.result = rtp::RtpClient::getTransport(channel, *query.end);
}

}  // namespace

void io_thread_callbck_rtmp_create(const RtmpCallback& callback, int& result) {
  result = rtmp::RtmpClient::create(callback);
}
void io_thread_callbck_rtmp_release(const int& clientId, int& result) {
  result = rtmp::RtmpClient::release(clientId);
}
void io_thread_callbck_rtmp_play(const nub::Args& args, int& result) {
  result = rtmp::RtmpClient::play(args.getArg<int>("clientId"), args.getArg<std::string>("url"),
                                  args.getArg<unsigned>("timeoutMs"));
}
void io_thread_callbck_rtmp_publish(const nub::Args& args, int& result) {
  result = rtmp::RtmpClient::publish(args.getArg<int>("clientId"), args.getArg<std::string>("url"),
                                     args.getArg<unsigned>("timeoutMs"));
}
void io_thread_callbck_rtmp_pause(const nub::Args& args, int& result) {
  result = rtmp::RtmpClient::pause(args.getArg<int>("clientId"), args.getArg<bool>("pause"));
}
void io_thread_callbck_rtmp_seek(const nub::Args& args, int& result) {
  result = rtmp::RtmpClient::seek(args.getArg<int>("clientId"), args.getArg<unsigned>("timeMs"));
}
void io_thread_callbck_rtmp_send(const nub::Args& args) {
  const std::string& data = args.getArg<std::string>("data");
  rtmp::RtmpClient::sendRawStream(args.getArg<int>("clientId"), data.data(), static_cast<unsigned>(data.size()),
                                  args.getArg<RtmpCodecInfo>("codecInfo"));
}
void io_thread_callbck_rtp_create_transport(const nub::Args& args, int& result) {
  result = rtp::RtpClient::createTransport(args.getArg<RtpCallback>("listener"),
                                           args.getArg<RtpTransportInfo>("createInfo"),
                                           args.getArg<int>("recvTimeout"), args.getArg<std::string>("ctx"));
}
void io_thread_callbck_rtp_add_stream(const nub::Args& args, int& result) {
  result = rtp::RtpClient::addStream(args.getArg<int>("channel"), args.getArg<MediaDescription>("mediaInfo"));
}
void io_thread_callbck_rtp_del_stream(const nub::Args& args, int& result) {
  result = rtp::RtpClient::delStream(args.getArg<int>("channel"), args.getArg<unsigned int>("ssrc"));
}
void io_thread_callbck_rtp_pause_stream(const nub::Args& args, int& result) {
  result = rtp::RtpClient::pauseStream(args.getArg<int>("channel"), args.getArg<unsigned int>("ssrc"));
}
void io_thread_callbck_rtp_resume_stream(const nub::Args& args, int& result) {
  result = rtp::RtpClient::resumeStream(args.getArg<int>("channel"), args.getArg<unsigned int>("ssrc"));
}
void io_thread_callbck_rtp_request_keyframe(const nub::Args& args, int& result) {
  result = rtp::RtpClient::requestKeyFrame(args.getArg<int>("channel"), args.getArg<unsigned int>("ssrc"),
                                           args.getArg<int>("type"));
}
void io_thread_callbck_rtp_send_stream(const nub::Args& args) {
  const std::string& data = args.getArg<std::string>("data");
  rtp::RtpClient::inputStream(args.getArg<int>("channel"), args.getArg<unsigned int>("ssrc"),
                              args.getArg<unsigned int>("timestamp"), data.data(), static_cast<int>(data.size()));
}
void io_thread_callbck_rtp_delete_transport(const int& channel, int& result) {
  result = rtp::RtpClient::deleteTransport(channel);
}
void io_thread_callbck_rtp_get_transport(const int& channel, RtpSocketEnd& end) {
  rtp::RtpClient::getTransport(channel, end);
}
void io_thread_callbck_rtp_gen_ssrc(const int& channel, unsigned int& ssrc) {
  ssrc = rtp::RtpClient::generateSsrc(channel);
}

int rtmpCreate(RtmpCallback callback) {
  int result = -1;
  if (!RunWaiting(kRtmpKey, &io_thread_callbck_rtmp_create, callback, result, "rtmpCreate")) return -1;
  return result;
}

int rtmpRelease(int clientId) {
  int result = -1;
  if (!RunWaiting(kRtmpKey, &io_thread_callbck_rtmp_release, clientId, result, "rtmpRelease")) return -1;
  return result;
}

int rtmpPlay(int clientId, const std::string& url, unsigned timeoutMs) {
  nub::Args args;
  args.setArg("clientId", clientId);
  args.setArg("url", url);
  args.setArg("timeoutMs", timeoutMs);
  return RunPack(kRtmpKey, &io_thread_callbck_rtmp_play, args, "rtmpPlay");
}

int rtmpPublish(int clientId, const std::string& url, unsigned timeoutMs) {
  nub::Args args;
  args.setArg("clientId", clientId);
  args.setArg("url", url);
  args.setArg("timeoutMs", timeoutMs);
  return RunPack(kRtmpKey, &io_thread_callbck_rtmp_publish, args, "rtmpPublish");
}

int rtmpPause(int clientId, bool pause) {
  nub::Args args;
  args.setArg("clientId", clientId);
  args.setArg("pause", pause);
  return RunPack(kRtmpKey, &io_thread_callbck_rtmp_pause, args, "rtmpPause");
}

int rtmpSeek(int clientId, unsigned timeMs) {
  nub::Args args;
  args.setArg("clientId", clientId);
  args.setArg("timeMs", timeMs);
  return RunPack(kRtmpKey, &io_thread_callbck_rtmp_seek, args, "rtmpSeek");
}

int rtmpSendRawStream(int clientId, const char* data, unsigned size, const RtmpCodecInfo& info) {
  if (data == nullptr) {
    NUB_LOG_ERROR << "rtmpSendRawStream: no data. clientId:" << clientId;
    return ERR_ARGUMENT;
  }
  nub::Args args;
  args.setArg("clientId", clientId);
  args.setArg("data", std::string(data, size));
  args.setArg("codecInfo", info);
  return net::Scheduler::instance().schedule(kRtmpKey, &io_thread_callbck_rtmp_send, args, "rtmpSendRawStream")
             ? 0
             : -1;
}

int rtpSetPortRange(uint16_t first, uint16_t last) {
  rtp::RtpClient::setPortRange(first, last);
  return 0;
}

int rtpCreateTransport(RtpCallback listener, const RtpTransportInfo& info, int recvTimeout, const std::string& ctx) {
  nub::Args args;
  args.setArg("listener", listener);
  args.setArg("createInfo", info);
  args.setArg("recvTimeout", recvTimeout);
  args.setArg("ctx", ctx);
  return RunPack(rtp::kRtpScheduleKey, &io_thread_callbck_rtp_create_transport, args, "rtpCreateTransport");
}

int rtpDeleteTransport(int channel) {
  int result = -1;
  if (!RunWaiting(rtp::kRtpScheduleKey, &io_thread_callbck_rtp_delete_transport, channel, result,
                  "rtpDeleteTransport"))
    return -1;
  return result;
}

int rtpGetTransport(int channel, RtpSocketEnd& end) {
  // The transport's own result, so an unknown id is not reported as success.
  TransportQuery query;
  query.end = &end;
  if (!RunWaiting(rtp::kRtpScheduleKey, &GetTransportTask, channel, query, "rtpGetTransport")) return -1;
  return query.result;
}

int rtpAddStream(int channel, const MediaDescription& desc) {
  nub::Args args;
  args.setArg("channel", channel);
  args.setArg("mediaInfo", desc);
  return RunPack(rtp::kRtpScheduleKey, &io_thread_callbck_rtp_add_stream, args, "rtpAddStream");
}

namespace {
int RtpSsrcCall(int channel, unsigned int ssrc, void (*f)(const nub::Args&, int&), const char* name) {
  nub::Args args;
  args.setArg("channel", channel);
  args.setArg("ssrc", ssrc);
  return RunPack(rtp::kRtpScheduleKey, f, args, name);
}
}  // namespace

int rtpDelStream(int channel, unsigned int ssrc) {
  return RtpSsrcCall(channel, ssrc, &io_thread_callbck_rtp_del_stream, "rtpDelStream");
}
int rtpPauseStream(int channel, unsigned int ssrc) {
  return RtpSsrcCall(channel, ssrc, &io_thread_callbck_rtp_pause_stream, "rtpPauseStream");
}
int rtpResumeStream(int channel, unsigned int ssrc) {
  return RtpSsrcCall(channel, ssrc, &io_thread_callbck_rtp_resume_stream, "rtpResumeStream");
}

int rtpSendStream(int channel, unsigned int ssrc, unsigned int timestamp, const char* data, int size) {
  if (data == nullptr) {
    NUB_LOG_ERROR << "rtpSendStream: no data. channel:" << channel;
    return ERR_ARGUMENT;
  }
  nub::Args args;
  args.setArg("channel", channel);
  args.setArg("ssrc", ssrc);
  args.setArg("timestamp", timestamp);
  args.setArg("data", size > 0 ? std::string(data, static_cast<size_t>(size)) : std::string());
  return net::Scheduler::instance().schedule(rtp::kRtpScheduleKey, &io_thread_callbck_rtp_send_stream, args,
                                             "rtpSendStream")
             ? 0
             : -1;
}

int rtpRequestKeyFrame(int channel, unsigned int ssrc, int type) {
  nub::Args args;
  args.setArg("channel", channel);
  args.setArg("ssrc", ssrc);
  args.setArg("type", type);
  return RunPack(rtp::kRtpScheduleKey, &io_thread_callbck_rtp_request_keyframe, args, "rtpRequestKeyFrame");
}

unsigned int rtpGenSsrc(int channel) {
  unsigned int ssrc = 0;
  if (!RunWaiting(rtp::kRtpScheduleKey, &io_thread_callbck_rtp_gen_ssrc, channel, ssrc, "rtpGenSsrc")) return 0;
  return ssrc;
}

// ---- utilities

void to_hex(const unsigned char* src, int count, char* dst) {
  if (src == nullptr || dst == nullptr) return;
  static const char kDigits[] = "0123456789ABCDEF";
  for (int i = 0; i < count; ++i) {
    dst[2 * i] = kDigits[src[i] >> 4];
    dst[2 * i + 1] = kDigits[src[i] & 0x0F];
  }
}

void generate_fri(unsigned int ssrc) {
  rtp_event_t events = {};
  rtp_session_t* session = rtp_create(&events, nullptr, ssrc, 0, 90000, 0, RTP_SENDER);
  if (!session) return;
  uint8_t buffer[1024] = {};
  rtcp_fir_t entry = {};
  entry.ssrc = ssrc;
  entry.sn = 0x08000001u >> 24;  // the packer carries the entry's top byte only
  rtcp_psfb_t fb = {};
  fb.media = ssrc;
  fb.u.fir.fir = &entry;
  fb.u.fir.count = 1;
  const int size = rtcp_psfb_pack(session, buffer, 1000, RTCP_PSFB_FIR, &fb);
  rtp_destroy(session);
  NUB_LOG_INFO << "size:" << size;
  if (size > 0) NUB_LOG_INFO << "hex:" << nub::toHexString(buffer, size);
}

}  // namespace ms
