#include "base/deps/monitor/m_remote.h"

#include <exception>
#include <memory>

#include "base/deps/log/nub_log.h"
#include "base/deps/monitor/m_monitor.h"

namespace mo {

namespace {
const unsigned int kMaxExpire = 86400;

// The request's "data" member; null when absent.
const nub::Json::Value& Data(const nub::Json::Value& request) {
  static const nub::Json::Value none;
  const nub::Json::Value* found = request.find("data", "data" + 4);
  return found ? *found : none;
}

// A member of "data"; null when absent.
const nub::Json::Value& Field(const nub::Json::Value& request, const char* name) {
  static const nub::Json::Value none;
  const nub::Json::Value& data = Data(request);
  if (!data.isObject()) return none;
  const nub::Json::Value* found = data.find(name, name + std::char_traits<char>::length(name));
  return found ? *found : none;
}

// A missing field counts as 0; false for a value that is not an integer.
bool Integer(const nub::Json::Value& value, int64_t& out) {
  if (value.isNull()) {
    out = 0;
    return true;
  }
  if (value.isInt64()) {
    out = value.asInt64();
    return true;
  }
  if (value.isUInt64()) {
    out = static_cast<int64_t>(value.asUInt64());
    return true;
  }
  return false;
}

// A missing field is empty; false for a value that is not a string.
bool Text(const nub::Json::Value& value, std::string& out) {
  out.clear();
  if (value.isNull()) return true;
  if (!value.isString()) return false;
  out = value.asString();
  return true;
}
}  // namespace

Remote& Remote::instance() {
  static Remote* remote = new Remote;
  return *remote;
}

Remote::Remote() {
  methods_["ping"] = &Remote::ping;
  methods_["openLog"] = &Remote::openLog;
  methods_["getPerfStat"] = &Remote::getPerfStat;
  methods_["getDataStat"] = &Remote::getDataStat;
  methods_["getQueueSize"] = &Remote::getQueueSize;
  methods_["getThreadStatus"] = &Remote::getThreadStatus;
}

void Remote::setCallback(const std::string& method, RemoteCallback callback) {
  nub::ScopLock<nub::SpinLock> guard(lock_);
  callbacks_[method] = callback;
}

bool Remote::toJson(const std::string& text, nub::Json::Value& out) {
  try {
    nub::Json::CharReaderBuilder builder;
    builder["collectComments"] = true;
    std::unique_ptr<nub::Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    const bool ok = reader->parse(text.data(), text.data() + text.size(), &out, &errors);
    if (ok && out.isObject()) return true;
    NUB_LOG_ERROR << "json parse error, data: " << text;
  } catch (const std::exception& e) {
    NUB_LOG_ERROR << "json parse error: " << e.what() << ", data: " << text;
  }
  return false;
}

bool Remote::dispatch(const std::string& request, std::string& reply) {
  nub::Json::Value req;
  nub::Json::Value rsp(nub::Json::objectValue);
  bool result = false;
  if (!toJson(request, req)) {
    rsp["code"] = 1;
    rsp["message"] = "json error";
  } else {
    std::string name;
    const nub::Json::Value* method = req.find("method", "method" + 6);
    if (method && method->isString()) name = method->asString();
    Method builtin = nullptr;
    RemoteCallback callback = nullptr;
    auto found = methods_.find(name);
    if (found != methods_.end()) {
      builtin = found->second;
    } else {
      nub::ScopLock<nub::SpinLock> guard(lock_);
      auto cb = callbacks_.find(name);
      if (cb != callbacks_.end()) callback = cb->second;
    }
    if (!builtin && !callback) {
      rsp["code"] = 1;
      rsp["message"] = "not support method: " + name;
    } else {
      bool ok = false;
      nub::Json::Value data;
      const nub::Json::Value& args = Data(req);
      // "data" must be an object when present.
      if (args.isNull() || args.isObject()) {
        try {
          ok = builtin ? (this->*builtin)(req, data) : callback(req, data);
        } catch (const std::exception& e) {
          NUB_LOG_ERROR << "method " << name << " failed: " << e.what();
          ok = false;
        } catch (...) {
          NUB_LOG_ERROR << "method " << name << " failed";
          ok = false;
        }
      }
      rsp["code"] = ok ? 0 : 1;
      rsp["message"] = ok ? "success" : "call failed";
      rsp["data"] = data;
      result = ok;
    }
  }
  reply = rsp.toStyledString();
  return result;
}

bool Remote::ping(const nub::Json::Value&, nub::Json::Value&) { return true; }

bool Remote::openLog(const nub::Json::Value& request, nub::Json::Value&) {
  int64_t level = 0;
  int64_t expire = 0;
  if (!Integer(Field(request, "level"), level) || !Integer(Field(request, "expire"), expire)) return false;
  unsigned int seconds = static_cast<unsigned int>(expire);
  if (seconds >= kMaxExpire) seconds = kMaxExpire;
  LogMerge::instance().openLog(static_cast<unsigned short>(level & 0xFFFF), seconds);
  return true;
}

bool Remote::getPerfStat(const nub::Json::Value& request, nub::Json::Value& data) {
  std::string key;
  if (!Text(Field(request, "method"), key)) return false;
  if (key.empty()) {
    NUB_LOG_ERROR << "no method";
    return false;
  }
  PerfStat::instance().getResult(key, data);
  return true;
}

bool Remote::getDataStat(const nub::Json::Value& request, nub::Json::Value& data) {
  std::string key;
  if (!Text(Field(request, "name"), key)) return false;
  if (key.empty()) {
    NUB_LOG_ERROR << "no name";
    return false;
  }
  DataStat::instance().getResult(key, data);
  return true;
}

bool Remote::getQueueSize(const nub::Json::Value&, nub::Json::Value& data) {
  QueueMonitor::instance().getQueueSize(data);
  return true;
}

bool Remote::getThreadStatus(const nub::Json::Value&, nub::Json::Value& data) {
  ThreadMonitor::instance().getStatus(data);
  return true;
}

bool remote(const std::string& request, std::string& reply) {
  const bool ok = Remote::instance().dispatch(request, reply);
  NUB_LOG_INFO << "handle remote req:" << request << " rsp:" << reply;
  return ok;
}

void setRemoteCallback(const std::string& method, RemoteCallback callback) {
  Remote::instance().setCallback(method, callback);
}

}  // namespace mo
