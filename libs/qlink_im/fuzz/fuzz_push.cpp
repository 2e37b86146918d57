// Arbitrary bytes pushed on "im/data" through the dispatcher, with both
// features on, in MODE_DEFAULT and with the client core not started, so
// every pull or acknowledgement fails at once. Nothing may crash, throw out
// of onData or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/app/src/api.h"
#include "fuzz/quiet_log.h"
#include "im/src/im_handler.h"
#include "im/src/im_sync_handle.h"

namespace {

using qlink_fuzz::Quiet;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (ms::setLogCallback("IM", &Quiet), ms::im::SyncHandle::instance().init(3, 1), true);
  (void)ready;
  ms::Context ctx;
  ctx.kind = 1;
  ctx.topic = "im/data";
  ctx.mid = "fuzz-mid";
  ms::im::Handler::instance().onData(std::string(reinterpret_cast<const char*>(data), size), ctx);
  return 0;
}
