// Arbitrary bytes as the gateway's reply body and as connect data: the
// reply check accepts only a string ip and a port in range, and the
// device-id reading either finds a text or reports nothing, never crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "base/app/src/app.h"
#include "base/deps/http/http_client.h"
#include "base/deps/log/nub_log.h"
#include "fuzz/quiet_log.h"

namespace {
using qlink_fuzz::Quiet;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (nub::Log::setLogCallback(Quiet, ""), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);

  nub::Json::Value body;
  if (ms::ehttp::HttpClient::JsonParse(text, body)) {
    std::string ip = "unset";
    int port = -7;
    uint64_t random = 99;
    if (ms::App::parseGatewayReply(body, ip, port, random)) {
      if (!body["ip"].isString() || ip != body["ip"].asString() || port < 1 || port > 65535) std::abort();
    } else if (ip != "unset" || port != -7 || random != 99) {
      std::abort();  // a refused reply leaves the outputs alone
    }
  }

  std::string deviceId = "before";
  std::string error;
  try {
    ms::App::readDeviceId(text, deviceId, error);
  } catch (const std::exception&) {
    // The caller logs it and keeps its device id.
  }
  return 0;
}
