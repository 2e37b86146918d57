// Arbitrary bytes as a route request and a route reply, and through the
// router's receiving step: a record that decodes encodes back to the bytes
// it read, a failed decode is one of the reader's own errors, and the
// receiving step only logs or queues, never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "base/app/src/router.h"
#include "base/deps/log/nub_log.h"
#include "fuzz/quiet_log.h"

namespace {

using qlink_fuzz::Quiet;
void Served(const std::string&, const std::string&, const ms::Context&) {}

template <typename T>
void RoundTrip(const std::string& bytes) {
  T record;
  nub::Unpack up(bytes.data(), bytes.size(), nub::ORDER_LITTLE);
  try {
    record.deserialize(up);
  } catch (const nub::SerializerError&) {
    return;
  } catch (const nub::UnpackError&) {
    return;
  }
  const size_t used = bytes.size() - up.size();
  nub::Pack pk(nub::ORDER_LITTLE);
  record.serialize(pk);
  if (pk.str() != bytes.substr(0, used)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (nub::Log::setLogCallback(Quiet, ""), ms::rpcBind("m", &Served), true);
  (void)ready;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  RoundTrip<ms::RouteReq>(bytes);
  RoundTrip<ms::RouteRsp>(bytes);
  ms::Context ctx;
  ctx.kind = 2;
  ctx.topic = QLINK_ROUTE_MESSAGE;
  ms::Router::instance().onData(bytes, ctx);
  return 0;
}
