// Arbitrary bytes as a pushed or pulled JSON object, read as a message, as
// the content of every message type, as a notification and as a server
// conversation, catching std::exception as the callers do. Nothing may
// crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "base/app/src/api.h"
#include "fuzz/quiet_log.h"
#include "im/src/im_call.h"
#include "qlink_im/im_serial.h"

namespace {

using qlink_fuzz::Quiet;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (ms::setLogCallback("IM", &Quiet), true);
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  nub::Json::Value json;
  if (!ms::im::JsonParse(text, json)) return 0;

  ms::im::IMMessage msg;
  ms::im::IMMessageBodyUnmarshal(json, msg);
  for (int type = 0; type <= 14; ++type) ms::im::ContentUnmarshal(type, json);
  try {
    ms::im::IMNotify notify;
    ms::im::IMNotifyUnmarshal(json, notify);
  } catch (const std::exception&) {
  }
  try {
    (void)ms::im::IMConvUnmarshal(json);
  } catch (const std::exception&) {
  }
  // What a message decodes to encodes again.
  nub::Json::Value out;
  ms::im::IMMessageMarshal(msg, out);
  return 0;
}
