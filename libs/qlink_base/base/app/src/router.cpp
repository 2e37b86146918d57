#include "base/app/src/router.h"

#include <cstdio>
#include <exception>

#include "base/app/src/app.h"
#include "base/app/src/token_mask.h"
#include "base/deps/log/nub_log.h"
#include "qlink_base/nub_string.h"
#include "qlink_base/nub_thread.h"
#include "base/deps/utils/nub_thread_array.h"

namespace ms {

namespace {

const unsigned long kRouteWorkKey = 1;
const char kRouteReplyMessage[] = "sccess";

// One received call for a bound method, run on the work thread of key 1.
class ProcTask : public nub::ThreadArray::Task {
 public:
  ProcTask(const std::string& method, RouteCallback callback, const std::string& data, const Context& ctx)
      : name_("route_" + method), method_(method), callback_(callback), data_(data), ctx_(ctx) {}
  void run() override { callback_(method_, data_, ctx_); }
  const std::string& name() override { return name_; }

 private:
  std::string name_;
  std::string method_;
  RouteCallback callback_;
  std::string data_;
  Context ctx_;
};

// A token target is a secret; cids and uids are logged as they are.
std::string loggedTarget(uint32_t type, const std::string& target) {
  return type == ROUTE_TOKEN ? MaskToken(target) : target;
}

template <typename T>
std::string encodeRoute(const T& record) {
  nub::Pack pk(nub::ORDER_LITTLE);
  record.serialize(pk);
  return pk.str();
}

template <typename T>
void decodeRoute(const std::string& bytes, T& record) {
  nub::Unpack up(bytes.data(), bytes.size(), nub::ORDER_LITTLE);
  record.deserialize(up);
}

}  // namespace

// ---------------------------------------------------------------- records

void RouteReq::serialize(nub::Pack& pk) const {
  pk.push_uint8(platform);
  pk.push_uint32(type);
  pk.push_varstr(method);
  pk.push_varstr(target);
  pk.push_varstr(data);
}

void RouteReq::deserialize(nub::Unpack& up) {
  platform = up.pop_uint8();
  type = up.pop_uint32();
  method = up.pop_varstr();
  target = up.pop_varstr();
  data = up.pop_varstr();
}

void RouteRsp::serialize(nub::Pack& pk) const {
  pk.push_uint32(static_cast<uint32_t>(code));
  pk.push_varstr(message);
  pk.push_varstr(data);
}

void RouteRsp::deserialize(nub::Unpack& up) {
  code = static_cast<int32_t>(up.pop_uint32());
  message = up.pop_varstr();
  data = up.pop_varstr();
}

// ---------------------------------------------------------------- payload limit

LimitCheck& LimitCheck::instance() {
  static LimitCheck check;
  return check;
}

int LimitCheck::check(size_t size) {
  if (size > MAX_SIZE) return ROUTE_ERR_TOO_BIG;
  if (size < LARGE_SIZE) return 0;
  const Clock clock = clock_.load();
  const int64_t now = clock ? clock() : nub::nowMs();
  if (now - lastTime_.load() < LARGE_INTERVAL_MS) return ROUTE_ERR_TOO_SOON;
  lastTime_.store(now);
  return 0;
}

// ---------------------------------------------------------------- router

Router& Router::instance() {
  static Router router;
  return router;
}

Router::Router() { App::instance().subscribe(QLINK_ROUTE_MESSAGE, &route_data_callabck, 0); }

void Router::bind(const std::string& method, RouteCallback callback) {
  methods_.erase_by_key(method);
  if (!callback) {
    NUB_LOG_INFO << "unbind RouteMethod:" << method << " cb addr:" << 0;
    return;
  }
  methods_.insert(method, callback);
  NUB_LOG_INFO << "bind RouteMethod:" << method << " cb addr:" << reinterpret_cast<void*>(callback);
}

int buildRoutePack(std::string& out, const std::string& method, uint32_t type, const std::string& target,
                   int platform, const std::string& data) {
  const int limit = LimitCheck::instance().check(data.size());
  if (limit != 0) {
    NUB_LOG_ERROR << "method:" << method << " type:" << type << " target:" << loggedTarget(type, target)
                  << "p2p data limit. size:" << static_cast<unsigned long>(data.size());
    return limit;
  }
  RouteReq req;
  req.platform = static_cast<uint8_t>(platform & 0xFF);
  req.type = type;
  req.method = method;
  req.target = target;
  req.data = data;
  try {
    out = encodeRoute(req);
  } catch (const std::exception& e) {
    NUB_LOG_WARN << "build pack error:" << e.what();
    return ROUTE_ERR_ENCODE;
  }
  return 0;
}

int Router::oneway(const std::string& method, uint32_t type, const std::string& target, int platform,
                   const std::string& mid, const std::string& data) {
  std::string request;
  const int built = buildRoutePack(request, method, type, target, platform, data);
  if (built != 0) return built;
  return App::instance().oneway(QLINK_ROUTE_MESSAGE, mid, request);
}

int Router::syncCall(const std::string& method, uint32_t type, const std::string& target, int platform,
                     const std::string& mid, const std::string& data, std::string& response, int timeoutMs) {
  try {
    std::string request;
    const int built = buildRoutePack(request, method, type, target, platform, data);
    if (built != 0) {
      NUB_LOG_WARN << "mid: " << mid << " build pack error: " << built;
      return built;
    }
    std::string bytes;
    const int result = App::instance().syncCall(QLINK_ROUTE_MESSAGE, mid, request, bytes, timeoutMs);
    if (result != 0) {
      NUB_LOG_WARN << "mid: " << mid << " ret: " << result;
      return result;
    }
    RouteRsp rsp;
    decodeRoute(bytes, rsp);
    if (rsp.code != 0) {
      NUB_LOG_WARN << "mid: " << mid << " routeRsp code: " << rsp.code << " message: " << rsp.message;
      return rsp.code;
    }
    response = rsp.data;
    return 0;
  } catch (const std::exception& e) {
    NUB_LOG_WARN << "mid: " << mid << " error: " << e.what();
    return ROUTE_ERR_DECODE;
  }
}

int Router::asyncCall(const std::string& method, uint32_t type, const std::string& target, int platform,
                      const std::string& mid, const std::string& data, const std::string& context,
                      RouteCallCallback callback, int timeoutMs) {
  std::string request;
  const int built = buildRoutePack(request, method, type, target, platform, data);
  if (built != 0) {
    NUB_LOG_WARN << "mid: " << mid << " build pack error: " << built;
    return built;
  }
  RouteContext* record = new RouteContext();
  record->context = context;
  record->callback = callback;
  const int result = rpcAsyncCall(mid, request, record, timeoutMs);
  if (result != 0) {
    NUB_LOG_WARN << "mid: " << mid << ", rpc call error: " << result;
    delete record;
    return result;
  }
  return 0;
}

int rpcAsyncCall(const std::string& mid, const std::string& request, RouteContext* record, int timeoutMs) {
  if (record == nullptr) return ERR_ARGUMENT;  // its completion would have nothing to read
  char text[32];
  std::snprintf(text, sizeof text, "%llu",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(record)));
  return App::instance().asyncCall(QLINK_ROUTE_MESSAGE, mid, request, text, &route_data_async_callabck,
                                   timeoutMs);
}

void route_data_async_callabck(const std::string& response, const std::string& context,
                               const AppException& status) {
  nub::SmartPtr<RouteContext> record(
      reinterpret_cast<RouteContext*>(static_cast<uintptr_t>(nub::atoll(context.c_str()))));
  const RouteCallCallback callback = record->callback;
  AppException result(status);
  if (status.code != 0) {
    NUB_LOG_WARN << "p2p async call fail: code" << status.code << " msg:" << status.what();
    if (callback) callback(std::string(), record->context, status);
    return;
  }
  RouteRsp rsp;
  try {
    decodeRoute(response, rsp);
    if (rsp.code != 0) {
      result = AppException(rsp.code, rsp.message);
      NUB_LOG_WARN << "code: " << rsp.code << " error: " << result.what();
    }
  } catch (const std::exception& e) {
    NUB_LOG_WARN << "error: " << e.what();
    result = AppException(ROUTE_ERR_DECODE, e.what());
  }
  if (callback) callback(rsp.data, record->context, result);
}

int Router::rpcReply(const std::string& data, const Context& ctx) {
  const int limit = LimitCheck::instance().check(data.size());
  if (limit != 0) {
    NUB_LOG_ERROR << "sn:" << static_cast<unsigned long long>(ctx.sequence) << " mid:" << ctx.mid
                  << "p2p data limit. size:" << static_cast<unsigned long>(data.size());
    return limit;
  }
  try {
    RouteRsp rsp;
    rsp.code = 0;
    rsp.message = kRouteReplyMessage;
    rsp.data = data;
    return App::instance().reply(encodeRoute(rsp), ctx);
  } catch (const std::exception& e) {
    // Never reads as success.
    NUB_LOG_WARN << "error: " << e.what();
    return ROUTE_ERR_ENCODE;
  }
}

void Router::onData(const std::string& data, const Context& ctx) {
  RouteReq req;
  try {
    decodeRoute(data, req);
  } catch (const std::exception& e) {
    // Raw bytes may hold a token anywhere: only their size is logged.
    NUB_LOG_ERROR << "up pack data error:" << e.what() << ". request data: (" << static_cast<unsigned long>(data.size())
                  << " bytes)";
    return;
  }
  RouteCallback callback = nullptr;
  if (!methods_.find_by_key(req.method, callback) || !callback) {
    NUB_LOG_ERROR << "method: " << req.method << " no handler. req:type:" << req.type
                  << " target:" << loggedTarget(req.type, req.target) << " data:("
                  << static_cast<unsigned long>(req.data.size()) << " bytes)";
    return;
  }
  // A full work queue drops the task unrun.
  nub::ThreadArray::instance().addTask(kRouteWorkKey, new ProcTask(req.method, callback, req.data, ctx));
}

void route_data_callabck(const std::string& data, const Context& ctx) { Router::instance().onData(data, ctx); }

// ---------------------------------------------------------------- calls by target

int Router::rpcOnewayServer(const std::string& method, const std::string& mid, const std::string& data) {
  return oneway(method, ROUTE_SERVER, std::string(), 0, mid, data);
}

int Router::rpcOnewayByCid(const std::string& cid, const std::string& method, const std::string& mid,
                           const std::string& data) {
  return oneway(method, ROUTE_CID, cid, 0, mid, data);
}

int Router::rpcOnewayByUid(const std::string& uid, int platform, const std::string& method, const std::string& mid,
                           const std::string& data) {
  return oneway(method, ROUTE_UID, uid, platform, mid, data);
}

int Router::rpcOnewayByToken(const std::string& token, const std::string& method, const std::string& mid,
                             const std::string& data) {
  return oneway(method, ROUTE_TOKEN, token, 0, mid, data);
}

int Router::rpcSyncCallServer(const std::string& method, const std::string& mid, const std::string& data,
                              std::string& response, int timeoutMs) {
  return syncCall(method, ROUTE_SERVER, std::string(), 0, mid, data, response, timeoutMs);
}

int Router::rpcSyncCallByCid(const std::string& cid, const std::string& method, const std::string& mid,
                             const std::string& data, std::string& response, int timeoutMs) {
  return syncCall(method, ROUTE_CID, cid, 0, mid, data, response, timeoutMs);
}

int Router::rpcSyncCallByUid(const std::string& uid, int platform, const std::string& method,
                             const std::string& mid, const std::string& data, std::string& response,
                             int timeoutMs) {
  return syncCall(method, ROUTE_UID, uid, platform, mid, data, response, timeoutMs);
}

int Router::rpcSyncCallByToken(const std::string& token, const std::string& method, const std::string& mid,
                               const std::string& data, std::string& response, int timeoutMs) {
  return syncCall(method, ROUTE_TOKEN, token, 0, mid, data, response, timeoutMs);
}

int Router::rpcAsyncCallServer(const std::string& method, const std::string& mid, const std::string& data,
                               const std::string& context, RouteCallCallback callback, int timeoutMs) {
  return asyncCall(method, ROUTE_SERVER, std::string(), 0, mid, data, context, callback, timeoutMs);
}

int Router::rpcAsyncCallByCid(const std::string& cid, const std::string& method, const std::string& mid,
                              const std::string& data, const std::string& context, RouteCallCallback callback,
                              int timeoutMs) {
  return asyncCall(method, ROUTE_CID, cid, 0, mid, data, context, callback, timeoutMs);
}

int Router::rpcAsyncCallByUid(const std::string& uid, int platform, const std::string& method,
                              const std::string& mid, const std::string& data, const std::string& context,
                              RouteCallCallback callback, int timeoutMs) {
  return asyncCall(method, ROUTE_UID, uid, platform, mid, data, context, callback, timeoutMs);
}

int Router::rpcAsyncCallByToken(const std::string& token, const std::string& method, const std::string& mid,
                                const std::string& data, const std::string& context, RouteCallCallback callback,
                                int timeoutMs) {
  return asyncCall(method, ROUTE_TOKEN, token, 0, mid, data, context, callback, timeoutMs);
}

void rpcBind(const std::string& method, RouteCallback callback) { Router::instance().bind(method, callback); }

}  // namespace ms
