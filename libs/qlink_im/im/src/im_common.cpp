#include "im/src/im_call.h"

#include "qlink_base/nub_uuid.h"

#include <exception>
#include <map>

#include "im/src/im_sources.h"
#include "qlink_base/impl_monitor.h"

namespace ms {
namespace im {

const std::map<int, std::string> g_err_map = {
    {-1, "call timeout."},
    {-3, "call busy."},
    {-4, "call fail."},
    {-12, "json parse fail."},
    {-17, "argument unfair or wrong."},
    {-201, "module no init. please call ms::im::init() init first."},
    {-5, "cmd packet size must less than 32k."},
    {-6, "cmd big packet sending too frequently(1 t/s)."},
    {-123, NOT_OPEN_S_OR_G_FEATURE_MSG},
    {-18, "sdk not open singchat feature. please open it."},
    {-19, "sdk not open groupchat feature. please open it."},
};

CmdRate& cmdRate() {
  static CmdRate rate;
  return rate;
}

int requestTimeoutMs() {
  SourceTable* sources = testSources();
  return sources ? sources->requestTimeoutMs.load() : REQUEST_TIMEOUT_MS;
}

std::string GetErrorMessage(int code) {
  auto it = g_err_map.find(code);
  return it == g_err_map.end() ? std::string("(err no msg.)") : it->second;
}

nub::Json::Value CreatePack(const std::string& method, const nub::Json::Value& data) {
  nub::Json::Value pack(nub::Json::objectValue);
  pack["method"] = method;
  pack["data"] = data;
  return pack;
}

int IMSyncCall(const std::string& topic, const std::string& method, const std::string& mid, std::string data,
               std::string& out, int timeoutMs) {
  IM_LOG_DEBUG << "topic:" << topic << " mid:" << mid << " method:" << method;
  mo::impl::ImCallAutoStatImpl stat(method);
  const int result = ms::syncCall(topic, mid, data, out, timeoutMs);
  stat.setResult(result);
  return result;
}

int IMDataSyncCall(const std::string& method, const std::string& mid, const std::string& data, std::string& out,
                   int timeoutMs) {
  if (data.size() > IM_DATA_MAX_SIZE) return -5;
  return IMSyncCall(QLINK_IM_MESSAGE, method, mid, data, out, timeoutMs);
}

int IMCmdSyncCall(const std::string& method, const std::string& mid, const std::string& data, std::string& out,
                  int timeoutMs) {
  const int limit = cmdLimitCheck(static_cast<int>(data.size() > INT32_MAX ? INT32_MAX : data.size()));
  if (limit != 0) return limit;
  return IMSyncCall(QLINK_IM_CMD, method, mid, data, out, timeoutMs);
}

namespace {

// The size and rate checks of what leaves on a topic: 0 when it may go.
int topicCheck(const std::string& topic, const std::string& data) {
  if (topic == QLINK_IM_MESSAGE) return data.size() > IM_DATA_MAX_SIZE ? -5 : 0;
  if (topic == QLINK_IM_CMD) return cmdLimitCheck(static_cast<int>(data.size() > INT32_MAX ? INT32_MAX : data.size()));
  return 0;
}

}  // namespace

int IMAsyncCall(const std::string& topic, const std::string& method, const std::string& mid,
                const std::string& data, const std::string& userContext, ms::CallCallback callback, int timeoutMs) {
  if (callback == nullptr) {
    IM_LOG_ERROR << GetErrorMessage(-17) << " no callback. method:" << method << " mid:" << mid;
    return -17;
  }
  const int limit = topicCheck(topic, data);
  if (limit != 0) return limit;
  IM_LOG_DEBUG << "topic:" << topic << " mid:" << mid << " method:" << method;
  // The client core keeps the statistic until the reply has been handled.
  mo::impl::ImCallAutoStatImpl stat(method);
  return ms::asyncCall(topic, mid, data, userContext, callback, timeoutMs);
}

int IMSyncPush(const std::string& topic, const std::string& method, const std::string& mid,
               const std::string& data) {
  const int limit = topicCheck(topic, data);
  if (limit != 0) return limit;
  IM_LOG_DEBUG << "topic:" << topic << " mid:" << mid << " method:" << method;
  mo::impl::ImCallAutoStatImpl stat(method);
  return ms::oneway(topic, mid, data);
}

void CommonSyncCallParse(int result, const std::string& mid, const std::string& reply,
                         std::shared_ptr<ms::BaseResponse> response, ResponseParser parser) {
  if (!response) {
    IM_LOG_ERROR << GetErrorMessage(-17) << " no response. mid:" << mid;
    return;
  }
  response->code = result;
  response->mid = mid;
  if (result != 0) {
    response->msg = "rpc sync call failed";
    return;
  }
  nub::Json::Value root;
  if (!JsonParse(reply, root)) {
    response->code = -1;
    response->msg = "data parse to json fail.";
    return;
  }
  try {
    const nub::Json::Value& parsed = root;
    const nub::Json::Value& data = parsed["data"];
    response->code = data["code"].asInt();
    response->msg = data["message"].asString();
    if (response->code != 0) return;
    if (parser) parser(data, response);
  } catch (const std::exception& e) {
    IM_LOG_ERROR << "exception:" << e.what();
    response->code = -2;
    response->msg = e.what();
  }
}

void CommonSyncCallParse(int result, const std::string& mid, const std::string& reply,
                         std::shared_ptr<ms::BaseResponse> response) {
  CommonSyncCallParse(result, mid, reply, response, ResponseParser());
}

void IMDataRequest(const std::string& method, const nub::Json::Value& data, std::shared_ptr<ms::BaseResponse> response,
                   ResponseParser parser) {
  if (!response) {
    IM_LOG_ERROR << GetErrorMessage(-17) << " no response. method:" << method;
    return;
  }
  const std::string text = CreatePack(method, data).toStyledString();
  const std::string mid = nub::createUuid();
  std::string reply;
  const int result = IMDataSyncCall(method, mid, text, reply, requestTimeoutMs());
  CommonSyncCallParse(result, mid, reply, response, parser);
}

}  // namespace im
}  // namespace ms
