// Device control through the SDK facade against the receiver's scripted
// panel, and an object whose facade is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orrin/manager/device_control_client_manager.h"
#include "orrin/object/device_control_client_obj.h"
#include "orrin/orrin.h"
#include "orrin_test_support.h"
#include "receiver/device_control_panel.h"
#include "receiver/test_receiver.h"
#include "vexa/base/config.h"

namespace {

using json = nlohmann::json;
using orrin_test::LogCount;
using orrin_test::RecordingConnectListener;

class ControlRecorder : public kvs::IDeviceControlClientListener, public orrin_test::Recorder {
 public:
  void OnInitSuccess(std::shared_ptr<kvs::DeviceControlClientManager> m) override {
    manager = std::move(m);
    Add("init");
  }
  std::shared_ptr<kvs::DeviceControlClientManager> manager;
};

std::vector<uint32_t> Ids(const testpeer::DeviceControlPanel& panel, const std::string& kind) {
  std::vector<uint32_t> ids;
  for (const auto& m : panel.Received(kind)) ids.push_back(m.id);
  return ids;
}

TEST(DeviceControlObjTest, SessionsCarryTheServiceAndTheStartUpQueries) {
  vexa::v1::Config::SetBindIp("127.0.0.1");
  auto panel = std::make_shared<testpeer::DeviceControlPanel>();
  for (const char* kind : {"mic", "speaker", "camera", "misc", "udi"}) panel->Offer(kind);
  panel->SetMics({json{{"id", "m1"}, {"name", "Mic"}, {"isDefault", true}, {"isMute", false}}});
  panel->SetSpeakers({json{{"id", "s1"}, {"name", "Spk"}, {"isDefault", true}, {"isMute", false}, {"volume", 30}}});
  panel->SetCamera({{"id", "c1"}, {"name", "Cam"}, {"enable", 1}}, {1, 3}, 3,
                   {{{"index", 1}, {"name", "p1"}, {"isCurrent", true}}}, true);
  testpeer::ReceiverConfig config;
  config.services.push_back(panel);
  testpeer::TestReceiver receiver(config);
  ASSERT_TRUE(receiver.Start());

  auto connect = std::make_shared<RecordingConnectListener>();
  auto control = std::make_shared<ControlRecorder>();
  auto orrin = std::make_unique<kvs::Orrin>("client-uuid", 0);
  orrin->SetListener(connect);
  orrin->EnableDriverAutoInstall(false);
  orrin->AddFunction(control);
  EXPECT_EQ(control->Count("init"), 1u);
  EXPECT_TRUE(control->manager);
  ASSERT_TRUE(orrin->Connect(receiver.Ip(), receiver.Port()));
  ASSERT_TRUE(connect->WaitFor("connected"));

  json entry;
  for (const auto& info : receiver.Request(0).value("servicesInfo", json::array())) {
    if (info.value("id", "") == "device_control.client") entry = info;
  }
  ASSERT_TRUE(entry.is_object());
  EXPECT_EQ(entry["partnerId"], "device_control.server");

  ASSERT_TRUE(panel->WaitReceived("camera", 9));
  EXPECT_EQ(Ids(*panel, "mic"), std::vector<uint32_t>{1});
  EXPECT_EQ(Ids(*panel, "speaker"), std::vector<uint32_t>{1});
  EXPECT_EQ(Ids(*panel, "camera"), (std::vector<uint32_t>{1, 3, 4, 11, 9}));
  // The object reports nothing to its listener.
  EXPECT_EQ(control->Total(), 1u);
  orrin.reset();
}

TEST(DeviceControlObjTest, ExpiredFacadeAddsNoServiceAndTracesInPairs) {
  const char* names[] = {"Init", "InitDeviceControlClientObj", "~DeviceControlClientObj"};
  std::vector<size_t> in, out;
  for (const char* n : names) {
    in.push_back(LogCount(std::string("sdk func trace in ") + n));
    out.push_back(LogCount(std::string("sdk func trace out: ") + n));
  }
  const size_t errors = LogCount("init DeviceControl fail, vexa is nullptr");
  auto listener = std::make_shared<ControlRecorder>();
  auto object = std::make_shared<kvs::DeviceControlClientObj>();
  object->Init(listener, {});
  EXPECT_EQ(LogCount("init DeviceControl fail, vexa is nullptr"), errors + 1);
  object.reset();
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    // "Init" also matches "InitDeviceControlClientObj".
    const size_t expected = i == 0 ? 2 : 1;
    EXPECT_EQ(LogCount(std::string("sdk func trace in ") + names[i]), in[i] + expected);
    EXPECT_EQ(LogCount(std::string("sdk func trace out: ") + names[i]), out[i] + expected);
  }
  EXPECT_EQ(listener->Total(), 0u);
}

}  // namespace
