// Arbitrary bytes as id-1 and id-2 input reports through the controller's
// input path, with a few op ids registered.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/hid_device.h"
#include "platform/pointer_events.h"
#include "usb_interface/buffer_manager.h"
#include "usb_interface/mediator.h"

namespace {

struct Setup {
  Setup() {
    setenv("PLATFORM_USE_SIMULATED_HID", "1", 1);
    setenv("PLATFORM_USE_RECORDING_POINTER", "1", 1);
    mediator = usb::Mediator::GetInstance();
    device = std::make_shared<platform::SimHidDevice>(0x0F01);
    platform::SimHidBus::Instance().Plug(device);
  }
  usb::Mediator* mediator;
  std::shared_ptr<platform::SimHidDevice> device;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  auto* buffers = setup.mediator->GetBufferManager();
  for (unsigned op : {11u, 12u, 13u}) {
    buffers->Release(op);
    buffers->RegistorId(op);
  }
  // Each report: one control byte (bit 0: id 1 or 2, the rest: length), then its bytes.
  size_t pos = 0;
  while (pos < size) {
    uint8_t control = data[pos++];
    size_t length = std::min<size_t>(control >> 1, size - pos);
    std::vector<uint8_t> report;
    report.push_back((control & 1) ? 2 : 1);
    report.insert(report.end(), data + pos, data + pos + length);
    pos += length;
    platform::SimHidBus::Instance().InjectInput(std::move(report));
  }
  platform::SimHidBus::Instance().WaitIdle();
  if (auto recording = std::dynamic_pointer_cast<platform::RecordingPointerEvents>(platform::SharedPointerEvents())) {
    recording->Clear();
  }
  return 0;
}
