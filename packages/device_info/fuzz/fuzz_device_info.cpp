// Property parsing and mail handling with arbitrary text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "device_info/protocol/device_info.h"
#include "device_info/protocol/device_info_offer.h"
#include "vexa/executor/executor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto executor = std::make_shared<vexa::v1::Executor>("Fuzz");
  static auto offer = std::make_shared<vexa::info::DeviceInfoOffer>(executor);
  const std::string text(reinterpret_cast<const char*>(data), size);
  vexa::info::ParseJsonData(text);
  offer->HandleMail("no-session", text);
  offer->SetupSession("no-session", text);
  return 0;
}
