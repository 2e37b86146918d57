// Any bytes through the readers of outside BLE data: the first byte picks
// the header parser, the observer's service-data or local-name path (with
// every packet registered), the discovery packet parser or the code
// conversion.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ble_sdk/observer/observer.h"
#include "ble_sdk/protocol/base64.h"
#include "ble_sdk/protocol/base_converter.h"
#include "ble_sdk/protocol/kv_discovery_packet.h"
#include "ble_sdk/protocol/notify_packet.h"
#include "ble_sdk/protocol/protocol_header.h"

namespace {

// Hands the observer's handlers to the fuzzer instead of scanning.
class FuzzWatcher : public ble::IWatcher {
 public:
  void Start() override {}
  void Stop() override {}
  void SetServiceDataHandler(std::function<void(const std::vector<uint8_t>&, int)> h) override { service_data = h; }
  void SetLocalNameHandler(std::function<void(const std::string&, const std::vector<uint8_t>&, int)> h) override {
    local_name = h;
  }
  void SetErrorHandler(std::function<void(ble::ErrorCode)>) override {}

  static std::function<void(const std::vector<uint8_t>&, int)> service_data;
  static std::function<void(const std::string&, const std::vector<uint8_t>&, int)> local_name;
};
std::function<void(const std::vector<uint8_t>&, int)> FuzzWatcher::service_data;
std::function<void(const std::string&, const std::vector<uint8_t>&, int)> FuzzWatcher::local_name;

ble::Observer& TheObserver() {
  static ble::Observer* observer = [] {
    auto* o = new ble::Observer(std::make_unique<FuzzWatcher>());
    o->Register<ble::KvDiscoveryPacket>([](const ble::KvDiscoveryPacket& p, int) { (void)p.GetInfo().Dump(); });
    o->Register<ble::NotifyPacket>([](const ble::NotifyPacket& p, int) { (void)p.value(); });
    return o;
  }();
  return *observer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  TheObserver();
  const std::vector<uint8_t> input(data + 1, data + size);
  switch (data[0] % 5) {
    case 0:
      (void)ble::ProtocolHeader::Deserialize(input);
      break;
    case 1: {
      std::vector<uint8_t> with_magic{0x82, 0x73};
      with_magic.insert(with_magic.end(), input.begin(), input.end());
      FuzzWatcher::service_data(input, -50);
      FuzzWatcher::service_data(with_magic, -50);
      break;
    }
    case 2:
      FuzzWatcher::local_name(std::string(input.begin(), input.end()), {0x82, 0x73}, -50);
      (void)ble::Base64Decode(std::string(input.begin(), input.end()));
      break;
    case 3: {
      const ble::KvDiscoveryInfo info = ble::KvDiscoveryPacket::Deserialize(input).GetInfo();
      (void)info.Dump();
      (void)ble::KvDiscoveryPacket(info).Serialize();
      break;
    }
    case 4: {
      unsigned long long value = 0;
      for (size_t i = 0; i < input.size() && i < 8; ++i) value = (value << 8) | input[i];
      std::string text;
      ble::CodeConverter().DecToBase(value, text);
      unsigned long long back = 0;
      ble::CodeConverter().BaseToDec(text, back);
      ble::CodeConverter().BaseToDec(std::string(input.begin(), input.end()), back);
      break;
    }
  }
  return 0;
}
