// What callers of the routed calls see: target kinds, the router's result
// codes, the callback types and the binding of a method.
#pragma once

#include <string>

#include "qlink_base/app_status.h"

namespace ms {

// Route target kinds (RouteReq::type).
enum ROUTE_TYPE {
  ROUTE_SERVER = 1,
  ROUTE_CID = 2,
  ROUTE_UID = 3,
  ROUTE_TOKEN = 4,
};

// Result codes of the router.
enum ROUTE_ERROR {
  ROUTE_ERR_DECODE = -3001,
  ROUTE_ERR_ENCODE = -3002,
  ROUTE_ERR_TOO_SOON = -3003,
  ROUTE_ERR_TOO_BIG = -3004,
};

// Serves incoming routed calls of one method.
typedef void (*RouteCallback)(const std::string& method, const std::string& data, const Context& ctx);
// Completion of an asynchronous routed call.
typedef void (*RouteCallCallback)(const std::string& response, const std::string& context,
                                  const AppException& status);

// Public binding of a route method (Router::bind).
void rpcBind(const std::string& method, RouteCallback callback);

}  // namespace ms
