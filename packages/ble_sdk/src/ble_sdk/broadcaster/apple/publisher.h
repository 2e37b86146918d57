// The publisher over the platform's peripheral manager: the first two bytes
// become the advertised 16-bit service UUID, the rest (packet id and
// ciphertext) the local name in Base64 without padding.
#pragma once

#include <memory>

#include "ble_sdk/broadcaster/publisher.h"

namespace ble {

class Publisher : public IPublisher {
 public:
  Publisher();
  ~Publisher() override;
  void Start(const std::vector<uint8_t>& data) override;
  void Stop() override;
  void SetErrorHandler(std::function<void(ErrorCode)> handler) override;

  class PublisherImpl;

 private:
  std::unique_ptr<PublisherImpl> impl_;
};

}  // namespace ble
