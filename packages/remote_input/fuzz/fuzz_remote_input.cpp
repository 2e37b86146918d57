// Arbitrary bytes as one received buffer through the data processor into a
// multicaster whose sink is the input simulator, posting to the recording
// back end (touches through a gesture adaptor of its own).
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/display_list.h"
#include "platform/pointer_events.h"
#include "remote_input/server/data/data_processor.h"
#include "remote_input/server/data/simulator/macos/mac_touch_input_adaptor.h"
#include "remote_input/server/data/simulator/macos/simulator.h"

namespace {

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
    platform::DisplayList::Set(list);
    simulator = std::make_shared<vexa::ril::Simulator>(events, list, [this] {
      return vexa::ril::SimulatorTime{static_cast<int64_t>(ms / 1000), static_cast<int64_t>(ms % 1000) * 1000};
    }, adaptor.get());
  }
  double seconds = 0;
  uint64_t ms = 0;
  std::shared_ptr<platform::RecordingPointerEvents> events;
  std::unique_ptr<MACTouchInputAdaptor> adaptor;
  std::shared_ptr<vexa::ril::Simulator> simulator;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  setup.ms += 97;
  setup.seconds += 0.097;
  vexa::ril::DataMulticaster multicaster([] { return setup.ms; });
  multicaster.AddSink(setup.simulator);
  vexa::ril::DataProcessor processor(multicaster);
  processor.HandleData(data, size);
  setup.events->Clear();
  return 0;
}
