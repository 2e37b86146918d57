// The receiver's device-information end: our own offer on the receiver's
// executor, telling the client the receiver's device name.
#pragma once

#include <memory>
#include <string>

#include "receiver/test_receiver.h"

namespace vexa {
namespace info {
class DeviceInfoOffer;
}  // namespace info
}  // namespace vexa

namespace testpeer {

class DeviceInfoEnd {
 public:
  explicit DeviceInfoEnd(std::string device_name);
  ~DeviceInfoEnd();

  // Adds the offer, on the config's executor (made here when it has none).
  void AddTo(ReceiverConfig& config);
  // The offer, once added.
  const std::shared_ptr<vexa::info::DeviceInfoOffer>& offer() const { return offer_; }

 private:
  std::string device_name_;
  std::shared_ptr<vexa::info::DeviceInfoOffer> offer_;
};

}  // namespace testpeer
