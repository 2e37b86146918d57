// Monitor requests from the server: a JSON request names a method, the reply
// carries a code, a message and the method's data.
#pragma once

#include <map>
#include <string>

#include "base/deps/utils/nub_container.h"
#include "qlink_base/nub_json.h"

namespace mo {

// Gets the whole request and the reply's "data"; true on success.
typedef bool (*RemoteCallback)(const nub::Json::Value& request, nub::Json::Value& data);

class Remote {
 public:
  typedef bool (Remote::*Method)(const nub::Json::Value& request, nub::Json::Value& data);

  static Remote& instance();

  // Sets reply in every case; true only when a method ran and succeeded.
  bool dispatch(const std::string& request, std::string& reply);
  // True when text parses as a JSON object.
  bool toJson(const std::string& text, nub::Json::Value& out);
  // A built-in method of the same name keeps answering.
  void setCallback(const std::string& method, RemoteCallback callback);

  bool ping(const nub::Json::Value& request, nub::Json::Value& data);
  bool openLog(const nub::Json::Value& request, nub::Json::Value& data);
  bool getPerfStat(const nub::Json::Value& request, nub::Json::Value& data);
  bool getDataStat(const nub::Json::Value& request, nub::Json::Value& data);
  bool getQueueSize(const nub::Json::Value& request, nub::Json::Value& data);
  bool getThreadStatus(const nub::Json::Value& request, nub::Json::Value& data);

 private:
  Remote();
  std::map<std::string, Method> methods_;
  nub::SpinLock lock_;
  std::map<std::string, RemoteCallback> callbacks_;
};

// Answers a request text; logs the request and the reply.
bool remote(const std::string& request, std::string& reply);
void setRemoteCallback(const std::string& method, RemoteCallback callback);

}  // namespace mo
