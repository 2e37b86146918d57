#include "receiver/device_info_end.h"

#include <utility>

#include "device_info/protocol/device_info_offer.h"
#include "receiver/receiver_service.h"
#include "vexa/executor/executor.h"

namespace testpeer {

DeviceInfoEnd::DeviceInfoEnd(std::string device_name) : device_name_(std::move(device_name)) {}

DeviceInfoEnd::~DeviceInfoEnd() = default;

void DeviceInfoEnd::AddTo(ReceiverConfig& config) {
  if (!config.executor) config.executor = std::make_shared<vexa::v1::Executor>("Receiver");
  offer_ = std::make_shared<vexa::info::DeviceInfoOffer>(config.executor);
  offer_->SetProperty("deviceName", device_name_);
  config.services.push_back(std::make_shared<ServiceAdapter>(offer_));
}

}  // namespace testpeer
