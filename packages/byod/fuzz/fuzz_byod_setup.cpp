// Arbitrary text through the client session's set-up reading (no transport
// session: no pipes are made) and, as JSON, through its device-list handler.
// Probe servers named by the input are replaced by 127.0.0.1 so that nothing
// leaves the machine.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "byod/client/client_session.h"
#include "kvlog/log.h"
#include "vexa/context/context.h"
#include "vexa/executor/executor.h"

namespace {

using json = nlohmann::json;

std::string Loopback(const std::string& text) {
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("ntpServerIpList")) return text;
  j["ntpServerIpList"] = json::array({"127.0.0.1"});
  return j.dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    kvlog::v3::SetEnv("KVLOG_LEVEL", "off", false);
    kvlog::v3::SetEnv("KVLOG_SINKS", "console", false);
    return true;
  }();
  (void)quiet;
  static auto* executor = new vexa::v1::Executor("fuzz-byod-setup");  // left to the process exit
  const std::string text = Loopback(std::string(reinterpret_cast<const char*>(data), size));
  executor->Exec("fuzz", [&] {
    vexa::byod::client::ClientSession session;
    session.Init(vexa::v1::Context());
    session.Setup(text);
    const json j = json::parse(text, nullptr, false);
    if (!j.is_discarded()) {
      session.OnDeviceListMessage(j);
      (void)session.GetDeviceList();
      (void)session.CreateCameraSession(7);
    }
  });
  return 0;
}
