#include "orrin/object/device_control_client_obj.h"

#include <utility>

#include "device_control/client/controller_client.h"
#include "kvlog/log_fmt.h"
#include "orrin/log_tag.h"
#include "orrin/object/sdk_trace.h"
#include "vexa/protocol/vexa.h"

namespace kvs {

DeviceControlClientObj::DeviceControlClientObj() = default;

DeviceControlClientObj::~DeviceControlClientObj() { SdkTrace trace("~DeviceControlClientObj"); }

void DeviceControlClientObj::Init(std::shared_ptr<IDeviceControlClientListener> listener,
                                  std::weak_ptr<vexa::v1::Vexa> session) {
  SdkTrace trace("Init");
  session_ = std::move(session);
  listener_ = std::move(listener);
  InitDeviceControlClientObj();
}

void DeviceControlClientObj::InitDeviceControlClientObj() {
  SdkTrace trace("InitDeviceControlClientObj");
  auto vexa = session_.lock();
  if (!vexa) {
    KVLOGE(kLogTag, "init DeviceControl fail, vexa is nullptr");
    return;
  }
  client_ = std::make_shared<vexa::ctrl::ControllerClient>(vexa->GetExecutor());
  vexa->AddService(client_);
}

}  // namespace kvs
