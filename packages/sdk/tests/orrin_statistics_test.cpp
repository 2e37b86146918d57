// The statistics feature through the SDK facade: AddFunction hands out the
// manager, a connect gives the probe the receiver's address and the end of
// the session takes it away, and a second AddFunction replaces the object.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "orrin/object/statistics_obj.h"
#include "orrin/orrin.h"
#include "orrin_test_support.h"
#include "receiver/test_receiver.h"
#include "statistics_test_support.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "vexa/base/config.h"

namespace {

using namespace std::chrono_literals;
using orrin_test::LogCount;
using orrin_test::RecordingConnectListener;
using sdktest::RecordingStatisticsListener;
using testsupport::WaitFor;

class OrrinStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vexa::v1::Config::SetBindIp("127.0.0.1");
    kvs::StatisticsObj::Timing timing;
    timing.period = 50ms;
    kvs::StatisticsObj::SetDefaultTiming(timing);
  }
  void TearDown() override {
    orrin_.reset();
    kvs::StatisticsObj::SetDefaultTiming({});
  }
  std::shared_ptr<RecordingConnectListener> connect_ = std::make_shared<RecordingConnectListener>();
  std::unique_ptr<kvs::Orrin> orrin_;
};

TEST_F(OrrinStatisticsTest, ManagerAddressAndReplacement) {
  testpeer::TestReceiver receiver;
  ASSERT_TRUE(receiver.Start());
  orrin_ = std::make_unique<kvs::Orrin>("client-uuid", 0);
  orrin_->SetListener(connect_);
  orrin_->EnableDriverAutoInstall(false);

  auto first = std::make_shared<RecordingStatisticsListener>();
  orrin_->AddFunction(first);
  ASSERT_TRUE(first->manager);
  EXPECT_EQ(first->init_thread, std::this_thread::get_id());
  EXPECT_EQ(first->Count("started"), 0u) << "not started before Start";
  first->manager->Start();
  EXPECT_EQ(first->Count("started"), 1u);

  const std::string address_line = "set remote ip 127.0.0.1 port " + std::to_string(receiver.Port());
  ASSERT_TRUE(orrin_->Connect(receiver.Ip(), receiver.Port()));
  ASSERT_TRUE(connect_->WaitFor("connected"));
  ASSERT_EQ(connect_->Events("connected")[0].value, 0);
  EXPECT_EQ(LogCount(address_line), 1u);
  ASSERT_TRUE(WaitFor([&] {
    for (const auto& c : first->Calls("delay")) {
      if (c.value < 1000) return true;
    }
    return false;
  }));

  // The receiver ends the session: the address is cleared.
  const size_t cleared = LogCount("set remote ip  port 0");
  receiver.Close(0);
  ASSERT_TRUE(connect_->WaitFor("disconnected_ec"));
  EXPECT_EQ(LogCount("set remote ip  port 0"), cleared + 1);
  const size_t warnings = LogCount("ip  port 0");
  ASSERT_TRUE(WaitFor([&] { return LogCount("ip  port 0") > warnings + 1; }));

  // A second statistics listener replaces the object: the first manager
  // does nothing from then on.
  auto second = std::make_shared<RecordingStatisticsListener>();
  orrin_->AddFunction(second);
  ASSERT_TRUE(second->manager);
  EXPECT_EQ(first->Count("stopped"), 1u);
  first->manager->Start();
  EXPECT_EQ(first->Count("started"), 1u);
  EXPECT_EQ(second->Count("started"), 0u);
  second->manager->Start();
  EXPECT_EQ(second->Count("started"), 1u);
}

// Neither a listener of no feature kind nor an empty one makes a feature
// object: nothing keeps the listener, and the next session offers only the
// device information.
TEST_F(OrrinStatisticsTest, AListenerOfNoFeatureGetsNothing) {
  testpeer::TestReceiver receiver;
  ASSERT_TRUE(receiver.Start());
  orrin_ = std::make_unique<kvs::Orrin>("client-uuid", 0);
  orrin_->SetListener(connect_);
  orrin_->EnableDriverAutoInstall(false);
  struct Plain : kvs::IFunctionListener {
    void OnStarted() override {}
    void OnStopped() override {}
    void OnEnabled(bool) override {}
    void OnDenied(kvs::utils::DeniedReasonCode) override {}
    void OnError(int) override {}
  };
  auto plain = std::make_shared<Plain>();
  orrin_->AddFunction(plain);
  orrin_->AddFunction(nullptr);
  EXPECT_EQ(plain.use_count(), 1);

  ASSERT_TRUE(orrin_->Connect(receiver.Ip(), receiver.Port()));
  ASSERT_TRUE(connect_->WaitFor("connected"));
  ASSERT_EQ(connect_->Events("connected")[0].value, 0);
  const auto request = receiver.Request(0);
  std::vector<std::string> ids;
  for (const auto& service : request.value("servicesInfo", nlohmann::json::array())) {
    ids.push_back(service.value("id", ""));
  }
  EXPECT_EQ(ids, std::vector<std::string>{"device_info_offer"}) << request.dump();
}

}  // namespace
