// Remote procedure calls carried on the client core's topic "route/data":
// a caller names a method, a target (the server, or another client by cid,
// uid or token) and a payload; the server hands the request to the target,
// whose router runs the method's bound callback on a work thread. Requests
// and replies are little-endian records (RouteReq, RouteRsp).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/deps/log/nub_log.h"
#include "base/deps/utils/nub_container.h"
#include "qlink_base/app_status.h"
#include "qlink_base/ms_common.h"
#include "qlink_base/nub_pack.h"
#include "qlink_base/route.h"

namespace ms {

// platform u8, type u32, method, target, data; strings with a 16-bit length.
struct RouteReq {
  uint8_t platform = 0;
  uint32_t type = 0;
  std::string method;
  std::string target;
  std::string data;

  // Both throw the runtime's serializer errors (too long, not enough data).
  void serialize(nub::Pack& pk) const;
  void deserialize(nub::Unpack& up);
};

// code i32, message, data.
struct RouteRsp {
  int32_t code = 0;
  std::string message;
  std::string data;

  void serialize(nub::Pack& pk) const;
  void deserialize(nub::Unpack& up);
};

// The payload limit shared by every request and reply of the process:
// nothing over 61,440 bytes, and at most one payload of 16,385 bytes or
// more per second.
class LimitCheck {
 public:
  static const size_t MAX_SIZE = 61440;
  static const size_t LARGE_SIZE = 16385;
  static const int64_t LARGE_INTERVAL_MS = 1000;
  typedef int64_t (*Clock)();

  static LimitCheck& instance();

  // 0 accepted, ROUTE_ERR_TOO_BIG or ROUTE_ERR_TOO_SOON. A large payload
  // that passes moves lastTime to now; the read and the write are separate
  // steps, so two threads may both pass within one second.
  int check(size_t size);
  int64_t lastTime() const { return lastTime_.load(); }
  void setLastTime(int64_t ms) { lastTime_ = ms; }
  // Milliseconds source; null: the wall clock.
  void setClock(Clock clock) { clock_ = clock; }

 private:
  LimitCheck() = default;
  std::atomic<int64_t> lastTime_{0};
  std::atomic<Clock> clock_{nullptr};
};

// One asynchronous call in flight: the caller's text and completion.
struct RouteContext {
  std::string context;
  RouteCallCallback callback = nullptr;
};

class Router {
 public:
  // Created on first use; registers the route topic with the client core.
  static Router& instance();

  // Replaces the method's callback; null unbinds.
  void bind(const std::string& method, RouteCallback callback);

  int rpcOnewayServer(const std::string& method, const std::string& mid, const std::string& data);
  int rpcOnewayByCid(const std::string& cid, const std::string& method, const std::string& mid,
                     const std::string& data);
  int rpcOnewayByUid(const std::string& uid, int platform, const std::string& method, const std::string& mid,
                     const std::string& data);
  int rpcOnewayByToken(const std::string& token, const std::string& method, const std::string& mid,
                       const std::string& data);

  // Block up to timeoutMs; response gets the reply's data only on success.
  int rpcSyncCallServer(const std::string& method, const std::string& mid, const std::string& data,
                        std::string& response, int timeoutMs);
  int rpcSyncCallByCid(const std::string& cid, const std::string& method, const std::string& mid,
                       const std::string& data, std::string& response, int timeoutMs);
  int rpcSyncCallByUid(const std::string& uid, int platform, const std::string& method, const std::string& mid,
                       const std::string& data, std::string& response, int timeoutMs);
  int rpcSyncCallByToken(const std::string& token, const std::string& method, const std::string& mid,
                         const std::string& data, std::string& response, int timeoutMs);

  // 0: callback runs exactly once later, on the io thread that completes the
  // call; any other result: it never runs.
  int rpcAsyncCallServer(const std::string& method, const std::string& mid, const std::string& data,
                         const std::string& context, RouteCallCallback callback, int timeoutMs);
  int rpcAsyncCallByCid(const std::string& cid, const std::string& method, const std::string& mid,
                        const std::string& data, const std::string& context, RouteCallCallback callback,
                        int timeoutMs);
  int rpcAsyncCallByUid(const std::string& uid, int platform, const std::string& method, const std::string& mid,
                        const std::string& data, const std::string& context, RouteCallCallback callback,
                        int timeoutMs);
  int rpcAsyncCallByToken(const std::string& token, const std::string& method, const std::string& mid,
                          const std::string& data, const std::string& context, RouteCallCallback callback,
                          int timeoutMs);

  // Answers the routed call that ctx describes.
  int rpcReply(const std::string& data, const Context& ctx);

  // A received route request: decoded, looked up, queued on work thread key 1.
  void onData(const std::string& data, const Context& ctx);

 private:
  Router();
  Router(const Router&) = delete;
  Router& operator=(const Router&) = delete;

  int oneway(const std::string& method, uint32_t type, const std::string& target, int platform,
             const std::string& mid, const std::string& data);
  int syncCall(const std::string& method, uint32_t type, const std::string& target, int platform,
               const std::string& mid, const std::string& data, std::string& response, int timeoutMs);
  int asyncCall(const std::string& method, uint32_t type, const std::string& target, int platform,
                const std::string& mid, const std::string& data, const std::string& context,
                RouteCallCallback callback, int timeoutMs);

  nub::Map<std::string, RouteCallback> methods_;
};

// Limit check and encoding of one request into out.
int buildRoutePack(std::string& out, const std::string& method, uint32_t type, const std::string& target,
                   int platform, const std::string& data);
// The client core's data handler of "route/data".
void route_data_callabck(const std::string& data, const Context& ctx);
// Sends a built request as an asynchronous call; record is handed over only
// when the result is 0. A null record: ERR_ARGUMENT, nothing sent.
int rpcAsyncCall(const std::string& mid, const std::string& request, RouteContext* record, int timeoutMs);
// Completion of rpcAsyncCall; context is the record's address in decimal.
void route_data_async_callabck(const std::string& response, const std::string& context,
                               const AppException& status);


}  // namespace ms
