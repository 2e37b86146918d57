#include "ble_sdk/broadcaster/broadcaster.h"

#include <fmt/format.h>

#include "ble_sdk/broadcaster/apple/publisher.h"
#include "ble_sdk/protocol/cipher.h"
#include "ble_sdk/protocol/protocol_header.h"
#include "ble_sdk/log_tag.h"
#include "kvlog/log_fmt.h"

namespace ble {

class Broadcaster::Impl {
 public:
  std::unique_ptr<IPublisher> publisher = std::make_unique<Publisher>();
  Encryptor encryptor;
};

Broadcaster::Broadcaster() : impl_(std::make_unique<Impl>()) {}
Broadcaster::~Broadcaster() = default;

void Broadcaster::Start(std::unique_ptr<IPacket> packet) {
  if (!packet) return;
  std::vector<uint8_t> data = ProtocolHeader(packet->PacketId()).Serialize();
  const std::vector<uint8_t> payload = packet->Serialize();
  if (payload.empty()) return;
  const std::vector<uint8_t> cipher_text = impl_->encryptor.Encrypt(payload);
  data.insert(data.end(), cipher_text.begin(), cipher_text.end());
  KVLOGI(kLogTag, "publish data: [{:02X}]", fmt::join(data, ","));
  impl_->publisher->Start(data);
}

void Broadcaster::Stop() { impl_->publisher->Stop(); }

void Broadcaster::SetErrorHandler(std::function<void(ErrorCode)> handler) {
  impl_->publisher->SetErrorHandler([handler = std::move(handler)](ErrorCode code) {
    KVLOGE(kLogTag, "ble publisher error occurred: {}", ErrorCodeToString(code));
    if (handler) handler(code);
  });
}

}  // namespace ble
