// Arbitrary bytes as the reply text of the single-chat, group and
// conversation-list pulls, with both features on, in MODE_DEFAULT and with
// the client core not started, so every further pull or acknowledgement
// fails at once. Nothing may crash, throw out of a handler or read out of
// bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/app/src/api.h"
#include "fuzz/quiet_log.h"
#include "im/src/im_sync.h"
#include "im/src/im_sync_handle.h"

namespace {

using qlink_fuzz::Quiet;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (ms::setLogCallback("IM", &Quiet), ms::im::SyncHandle::instance().init(3, 1), true);
  (void)ready;
  const std::string reply(reinterpret_cast<const char*>(data), size);
  const ms::AppException ok(0, std::string());
  ms::im::PullSingleMsgCallback(reply, "u@u1", ok);
  ms::im::PullGroupMsgCallback(reply, "g@7", ok);
  ms::im::GetConvCallback(reply, "fuzz-mid", ok);
  return 0;
}
