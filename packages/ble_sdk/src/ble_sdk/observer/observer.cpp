#include "ble_sdk/observer/observer.h"

#include <map>
#include <mutex>

#include "ble_sdk/observer/apple/watcher.h"
#include "ble_sdk/protocol/base64.h"
#include "ble_sdk/protocol/cipher.h"
#include "ble_sdk/protocol/protocol_header.h"
#include "ble_sdk/log_tag.h"
#include "kvlog/log_fmt.h"

namespace ble {

class Observer::Impl {
 public:
  explicit Impl(std::unique_ptr<IWatcher> w) : watcher(std::move(w)) {}

  void OnServiceData(const std::vector<uint8_t>& data, int rssi) {
    if (data.empty()) return;
    const auto header = ProtocolHeader::Deserialize(data);
    if (!header) return;
    auto it = handlers.find(header->id());
    if (it == handlers.end()) return;
    const std::vector<uint8_t> cipher_text(data.begin() + ProtocolHeader::kSize, data.end());
    std::vector<uint8_t> payload;
    {
      // Callbacks come from several dispatch threads; the cipher keeps state.
      std::lock_guard<std::mutex> lock(decryptor_mutex);
      payload = decryptor.Decrypt(cipher_text);
    }
    it->second(payload, rssi);
  }

  void OnLocalName(const std::string& local_name, const std::vector<uint8_t>& service_uuid, int rssi) {
    std::vector<uint8_t> data;
    if (!local_name.empty() && !service_uuid.empty()) {
      data = service_uuid;
      const auto decoded = Base64Decode(local_name);
      data.insert(data.end(), decoded.begin(), decoded.end());
    }
    OnServiceData(data, rssi);
  }

  std::unique_ptr<IWatcher> watcher;
  std::mutex decryptor_mutex;
  Decryptor decryptor;
  std::map<uint8_t, PayloadHandler> handlers;
};

Observer::Observer() : Observer(std::make_unique<Watcher>()) {}

Observer::Observer(std::unique_ptr<IWatcher> watcher) : impl_(std::make_unique<Impl>(std::move(watcher))) {
  KVLOGI(kLogTag, "Observer");
  Impl* impl = impl_.get();
  impl_->watcher->SetServiceDataHandler(
      [impl](const std::vector<uint8_t>& data, int rssi) { impl->OnServiceData(data, rssi); });
  impl_->watcher->SetLocalNameHandler(
      [impl](const std::string& name, const std::vector<uint8_t>& uuid, int rssi) { impl->OnLocalName(name, uuid, rssi); });
}

Observer::~Observer() {
  KVLOGI(kLogTag, "~Observer");
  impl_->watcher->Stop();
  impl_->watcher.reset();
}

void Observer::Start() { impl_->watcher->Start(); }
void Observer::Stop() { impl_->watcher->Stop(); }

void Observer::SetErrorHandler(std::function<void(ErrorCode)> handler) {
  impl_->watcher->SetErrorHandler([handler = std::move(handler)](ErrorCode code) {
    KVLOGE(kLogTag, "ble observer error occurred: {}", ErrorCodeToString(code));
    if (handler) handler(code);
  });
}

void Observer::RegisterPayload(uint8_t id, PayloadHandler handler) { impl_->handlers[id] = std::move(handler); }

}  // namespace ble
