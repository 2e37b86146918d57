// Peer text through the establish-message readers: the flow pipe's frame
// reading, then, for JSON, the reply parsers (brand check included), the
// service descriptor and the session's 203 and Error readers. None may read
// out of bounds; only the session readers throw, and only the JSON library's
// error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_quiet_log.h"
#include "kvlog/log.h"
#include "vexa/network/udc/flow_pipe.h"
#include "vexa/protocol/establish_helper.h"
#include "vexa/protocol/service_info.h"
#include "vexa/protocol/session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = QuietLog();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  vexa::MessageId id{};
  nlohmann::json frame_content;
  (void)vexa::v1::FlowPipe::ReadFrame(text, id, frame_content);

  const auto content = nlohmann::json::parse(text, nullptr, false);
  if (content.is_discarded()) return 0;

  vexa::HandShakeReply handshake;
  if (vexa::Parse(content, handshake)) {
    // A parsed reply writes out again.
    (void)nlohmann::json(handshake.services).dump();
  }
  vexa::KeyExchangeReply exchange;
  (void)vexa::Parse(content, exchange);
  vexa::ServiceLaunchReply launch;
  (void)vexa::Parse(content, launch);
  vexa::BrandAuthReply brand;
  (void)vexa::Parse(content, brand);
  try {
    if (vexa::ReadHeartBeatTimeout(content).count() < 0) std::abort();
  } catch (const nlohmann::json::exception&) {
  }
  try {
    if (!vexa::ReadPeerError(content)) std::abort();
  } catch (const nlohmann::json::exception&) {
  }
  try {
    const auto info = content.get<vexa::ServiceInfo>();
    (void)nlohmann::json(info).dump();
  } catch (const nlohmann::json::exception&) {
    // Missing or mistyped members are reported this way by design.
  }
  (void)vexa::HideSecrets(content).dump();
  return 0;
}
