// Arbitrary bytes as one received buffer through the data processor into a
// multicaster whose sink hands touches to a gesture adaptor posting to the
// recording back end.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/display_list.h"
#include "platform/pointer_events.h"
#include "remote_input/server/data/data_processor.h"
#include "remote_input/server/data/simulator/macos/mac_touch_input_adaptor.h"

namespace {

class AdaptorSink : public vexa::ril::IDataSink {
 public:
  explicit AdaptorSink(MACTouchInputAdaptor& adaptor) : adaptor_(adaptor) {}
  uint32_t GetCorrectorOption() const override { return 0x10101; }
  void Open() override {}
  void Close() override {}
  bool Handle(const vexa::ril::MouseEvent&) override { return true; }
  bool Handle(const vexa::ril::WheelEvent&) override { return true; }
  bool Handle(const vexa::ril::TouchEvent& e) override {
    uint8_t report[MACTouchInputAdaptor::kHIDReportSize] = {0, static_cast<uint8_t>(e.status < 2 ? 1 : 0)};
    std::memcpy(report + 2, &e.x, 2);
    std::memcpy(report + 4, &e.y, 2);
    adaptor_.SimulateMouseEventWithHIDReport(report, sizeof(report));
    return true;
  }
  bool Handle(const vexa::ril::KeyboardEvent&) override { return true; }
  bool Handle(const vexa::ril::PenEvent&) override { return true; }

 private:
  MACTouchInputAdaptor& adaptor_;
};

struct Setup {
  Setup() {
    setenv("KVLOG_LEVEL", "off", 1);
    auto list = std::make_shared<platform::SimulatedDisplayList>();
    platform::DisplayInfo d;
    d.id = 1;
    d.width = 1920;
    d.height = 1080;
    list->Add(d);
    events = std::make_shared<platform::RecordingPointerEvents>();
    adaptor = std::make_unique<MACTouchInputAdaptor>(events, list, [this] { return seconds; });
    adaptor->SetDisplayID(1);
  }
  double seconds = 0;
  uint64_t ms = 0;
  std::shared_ptr<platform::RecordingPointerEvents> events;
  std::unique_ptr<MACTouchInputAdaptor> adaptor;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  setup.ms += 97;
  setup.seconds += 0.097;
  vexa::ril::DataMulticaster multicaster([] { return setup.ms; });
  multicaster.AddSink(std::make_shared<AdaptorSink>(*setup.adaptor));
  vexa::ril::DataProcessor processor(multicaster);
  processor.HandleData(data, size);
  setup.events->Clear();
  return 0;
}
