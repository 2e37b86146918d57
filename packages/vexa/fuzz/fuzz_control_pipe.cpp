// Arbitrary bytes as a received control-pipe text: through the Parse of the
// three converters and the dispatch step with a small handler set, and
// through the log masking. Nothing may escape; a parsed message must survive
// a Dump and Parse round trip with its id.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz_quiet_log.h"
#include "kvlog/log.h"
#include "platform/json_integer.h"
#include "vexa/network/udc/control_pipe.h"
#include "vexa/network/udc/secret_mask.h"

namespace {

using json = nlohmann::json;
using vexa::v1::ControlPipe;

// Handlers that read the payload the way features do, so their JSON errors
// go through the dispatch's guard.
ControlPipe::Handlers MakeHandlers() {
  ControlPipe::Handlers handlers;
  handlers[0] = [](const json&) {};
  handlers[1] = [](const json& payload) { (void)platform::GetJsonInteger<int>(payload.at("value")); };
  handlers[2] = [](const json& payload) { (void)payload.at("name").get<std::string>(); };
  handlers[3] = [](const json& payload) {
    for (const auto& item : payload.at("items")) (void)platform::GetJsonInteger<uint32_t>(item.at("id"));
  };
  return handlers;
}

void RoundTrip(ControlPipe::IConverter& converter, const std::string& text) {
  std::pair<uint32_t, json> parsed;
  try {
    parsed = converter.Parse(text);
  } catch (const json::exception&) {
    return;
  }
  const auto again = converter.Parse(converter.Dump(parsed.first, parsed.second));
  if (again.first != parsed.first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = QuietLog();
  (void)quiet;
  static const ControlPipe::Handlers handlers = MakeHandlers();
  const std::string text(reinterpret_cast<const char*>(data), size);
  vexa::v1::IdContentConverter content;
  vexa::v1::IdMessageConverter message;
  vexa::v1::IdFieldConverter field;
  for (ControlPipe::IConverter* converter : {static_cast<ControlPipe::IConverter*>(&content),
                                             static_cast<ControlPipe::IConverter*>(&message),
                                             static_cast<ControlPipe::IConverter*>(&field)}) {
    ControlPipe::Dispatch(*converter, handlers, text);
    RoundTrip(*converter, text);
  }
  (void)vexa::MaskSecrets(text);
  return 0;
}
