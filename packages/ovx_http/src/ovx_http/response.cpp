#include "ovx_http/response.h"

namespace ovx_http {

Response::Response() = default;
Response::~Response() = default;

}  // namespace ovx_http
