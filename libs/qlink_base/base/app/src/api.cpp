#include "base/app/src/api.h"

#include "base/app/src/app.h"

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
  return App::instance().connect(url, cid, uid, token, data);
}

int stop() {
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

}  // namespace ms
