// The device-information offer: property parsing, the local facts, and both
// ends of a loopback session with the test receiver (our offer on its
// executor behind the service adapter).
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "device_info/protocol/device_info.h"
#include "device_info/protocol/device_info_offer.h"
#include "platform/host_facts.h"
#include "platform/system_version.h"
#include "receiver/receiver_fixture.h"
#include "receiver/receiver_service.h"
#include "receiver/test_receiver.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "vexa/executor/executor.h"
#include "vexa/protocol/vexa.h"

namespace {

using nlohmann::json;
using vexa::info::DeviceInfoOffer;
using vexa::info::ParseJsonData;
using vexa::info::Properties;
using namespace std::chrono_literals;

constexpr char kReceiverSession[] = "receiver-uuid";  // the session id on the client
constexpr char kClientSession[] = "client-uuid";      // the session id on the receiver

size_t OfferLogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

struct ParseCase {
  const char* name;
  std::string text;
  Properties expected;
  bool logs_error;
};

// The case's name in GoogleTest's listing.

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseJsonDataTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseJsonDataTest, ReadsWhatItCanAndNeverThrows) {
  const auto& c = GetParam();
  const size_t before = OfferLogCount("Exception when parse json, ");
  EXPECT_EQ(ParseJsonData(c.text), c.expected);
  EXPECT_EQ(OfferLogCount("Exception when parse json, ") - before, c.logs_error ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseJsonDataTest,
    ::testing::Values(
        ParseCase{"Nested", R"({"messagePid":3,"properties":{"osName":"a"}})", {{"osName", "a"}}, false},
        // Members are read in key order: "a" comes before the number of "b".
        ParseCase{"FlatWithNumber", R"({"a":"1","b":2})", {{"a", "1"}}, true},
        ParseCase{"FlatNumberFirst", R"({"a":1,"b":"2"})", {}, true},
        ParseCase{"NotJson", "not json", {}, true}, ParseCase{"Array", R"(["a","b"])", {}, true},
        ParseCase{"SingleValue", R"("text")", {}, true}, ParseCase{"Null", "null", {}, false},
        ParseCase{"Empty", "", {}, true}, ParseCase{"NestedNumber", R"({"properties":{"a":"x","b":1}})", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostFactsTest, DeviceInfoComesFromTheHost) {
  char host[128] = {0};
  ASSERT_EQ(::gethostname(host, sizeof(host)), 0);
  const auto info = vexa::info::GetDeviceInfo();
  EXPECT_EQ(info.osName, "macOS");
  EXPECT_EQ(info.deviceName, host);
  EXPECT_FALSE(info.userName.empty());
  EXPECT_FALSE(info.arch.empty());
  EXPECT_EQ(info.arch, platform::MachineArch());
  EXPECT_TRUE(info.version.empty());

  platform::ScopedSystemVersion version({12, 6, 3});
  EXPECT_EQ(vexa::info::GetDeviceInfo().osVersion, "Version 12.6.3");
}

TEST(DeviceInfoOfferTest, LocalPropertiesLeaveArchOutAndNameTheTransmitter) {
  vexa::info::DeviceInfo info{"macOS", "Version 14.0.0", "host", "Jane Doe", "arm64", ""};
  const Properties plain = DeviceInfoOffer::LocalProperties(info, 0);
  EXPECT_EQ(plain, (Properties{{"osName", "macOS"},
                               {"osVersion", "Version 14.0.0"},
                               {"deviceName", "host"},
                               {"userName", "Jane Doe"},
                               {"version", ""}}));
  EXPECT_EQ(DeviceInfoOffer::LocalProperties(info, 1).at("osName"), "Transmitter");
}

TEST(DeviceInfoOfferTest, FreshOfferHasTheLocalFacts) {
  platform::ScopedSystemVersion version({13, 1, 0});
  auto executor = std::make_shared<vexa::v1::Executor>("Offer");
  const size_t before = OfferLogCount("Device Info version: R.2.17.3-28e912");
  DeviceInfoOffer offer(executor);
  const auto local = offer.GetLocalProperties();
  EXPECT_EQ(local.size(), 5u);
  EXPECT_EQ(local.at("osName"), "macOS");
  EXPECT_EQ(local.at("osVersion"), "Version 13.1.0");
  EXPECT_EQ(local.at("deviceName"), platform::HostName());
  EXPECT_EQ(local.at("userName"), platform::FullUserName());
  EXPECT_EQ(local.at("version"), "");
  EXPECT_EQ(OfferLogCount("Device Info version: R.2.17.3-28e912"), before + 1);

  EXPECT_EQ(offer.GetId(), "device_info_offer");
  EXPECT_EQ(offer.GetPartnerId(), "device_info_offer");
  EXPECT_EQ(offer.GetFeatures(), std::vector<std::string>{"udc"});
  EXPECT_TRUE(offer.GetConfigInfo().is_null());

  // Unknown sessions: false with its line, nothing, all-empty info.
  EXPECT_FALSE(offer.SetupSession("nobody", "{}"));
  EXPECT_GE(OfferLogCount("No session [nobody] found when SetupConnection"), 1u);
  offer.Disconnect("nobody");
  const auto remote = offer.GetRemoteDeviceInfo("nobody");
  EXPECT_TRUE(remote.osName.empty() && remote.deviceName.empty() && remote.version.empty() && remote.arch.empty());
  // A mail for a session that is gone: only its line.
  const size_t mails = OfferLogCount("Receive message from nobody");
  offer.HandleMail("nobody", R"({"version":"x"})");
  EXPECT_EQ(OfferLogCount("Receive message from nobody"), mails + 1);
}

TEST(DeviceInfoOfferTest, NonUtf8PropertyGivesAnEmptyConfiguration) {
  auto executor = std::make_shared<vexa::v1::Executor>("Offer");
  DeviceInfoOffer offer(executor);
  offer.SetProperty("bad", std::string("\xff\xfe", 2));
  const std::string config =
      executor->Exec("test", [&] { return offer.InitSession("s", vexa::v1::Context()); });
  EXPECT_EQ(config, "");
  EXPECT_GE(OfferLogCount("Json exception when InitConnection: "), 1u);
}

// Records the client's launch text before the offer takes it.
class RecordingAdapter : public testpeer::ServiceAdapter {
 public:
  using ServiceAdapter::ServiceAdapter;
  std::string Launch(const std::string& sessionId, const vexa::v1::Context& context,
                     const std::string& text) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      texts_.push_back(text);
    }
    return ServiceAdapter::Launch(sessionId, context, text);
  }
  std::vector<std::string> Texts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return texts_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> texts_;
};

class OfferSessionTest : public testpeer::ReceiverFixture {
 protected:
  void TearDown() override {
    vexa_.reset();
    client_.reset();
    StopReceiver();
    remote_.reset();
    receiver_executor_.reset();
  }

  void StartWithOffer() {
    receiver_executor_ = std::make_shared<vexa::v1::Executor>("Receiver");
    remote_ = std::make_shared<DeviceInfoOffer>(receiver_executor_);
    remote_->SetProperty("deviceName", "receiver-box");
    adapter_ = std::make_shared<RecordingAdapter>(remote_);
    testpeer::ReceiverConfig config;
    config.executor = receiver_executor_;
    config.services = {adapter_};
    StartReceiver(std::move(config));
  }

  void ConnectClient() {
    vexa_ = std::make_unique<vexa::v1::Vexa>("client-uuid");
    client_ = std::make_shared<DeviceInfoOffer>(vexa_->GetExecutor());
    vexa_->AddService(client_);
    auto done = std::make_shared<std::promise<std::error_code>>();
    auto result = done->get_future();
    ASSERT_TRUE(vexa_->Connect(receiver_->Ip(), receiver_->Port(),
                               [done](const std::string&, std::error_code ec) { done->set_value(ec); }));
    ASSERT_EQ(result.wait_for(20s), std::future_status::ready);
    ASSERT_FALSE(result.get()) << "connect failed";
  }

  std::shared_ptr<vexa::v1::Executor> receiver_executor_;
  std::shared_ptr<DeviceInfoOffer> remote_;
  std::shared_ptr<RecordingAdapter> adapter_;
  std::unique_ptr<vexa::v1::Vexa> vexa_;
  std::shared_ptr<DeviceInfoOffer> client_;
};

TEST_F(OfferSessionTest, ExchangesPropertiesAndMailsBothWays) {
  StartWithOffer();
  ConnectClient();

  const auto texts = adapter_->Texts();
  ASSERT_EQ(texts.size(), 1u);
  const json launch = json::parse(texts[0]);
  ASSERT_TRUE(launch.contains("messagePid")) << texts[0];
  EXPECT_TRUE(launch["messagePid"].is_number_unsigned());
  EXPECT_EQ(launch["properties"]["osName"], "macOS");
  EXPECT_EQ(launch["properties"]["deviceName"], platform::HostName());
  EXPECT_EQ(launch["properties"]["version"], "");
  EXPECT_FALSE(launch["properties"].contains("arch"));

  // The receiver's own facts, read on the client; no "version" yet is "".
  auto remote = client_->GetRemoteDeviceInfo(kReceiverSession);
  EXPECT_EQ(remote.deviceName, "receiver-box");
  EXPECT_EQ(remote.version, "");

  // The receiver's property change reaches the client as a mail.
  remote_->SetProperty("deviceName", "renamed-box");
  EXPECT_TRUE(testsupport::WaitFor(
      [&] { return client_->GetRemoteDeviceInfo(kReceiverSession).deviceName == "renamed-box"; }));

  // And ours reaches the receiver, one member per mail.
  client_->SetProperty("version", "x");
  EXPECT_TRUE(
      testsupport::WaitFor([&] { return remote_->GetRemoteDeviceInfo(kClientSession).version == "x"; }));
  EXPECT_EQ(remote_->GetRemoteDeviceInfo(kClientSession).deviceName, platform::HostName());

  // A key DeviceInfo has no field for is kept with the rest.
  client_->SetProperty("iccName", "Test RGB");
  EXPECT_TRUE(testsupport::WaitFor(
      [&] { return remote_->GetRemoteProperties(kClientSession).count("iccName") == 1; }));
  const auto properties = remote_->GetRemoteProperties(kClientSession);
  EXPECT_EQ(properties.at("iccName"), "Test RGB");
  EXPECT_EQ(properties.at("version"), "x");
  EXPECT_TRUE(remote_->GetRemoteProperties("nobody").empty());
}

TEST_F(OfferSessionTest, WithoutUdcTheClientSendsTheFlatProperties) {
  auto plain = std::make_shared<testpeer::SimpleReceiverService>("device_info_offer", "device_info_offer",
                                                                 std::vector<std::string>{}, R"({"osName":"r"})");
  testpeer::ReceiverConfig config;
  config.services = {plain};
  StartReceiver(std::move(config));
  ConnectClient();

  const auto texts = plain->LaunchTexts();
  ASSERT_EQ(texts.size(), 1u);
  const json launch = json::parse(texts[0]);
  EXPECT_FALSE(launch.contains("messagePid"));
  EXPECT_FALSE(launch.contains("properties"));
  EXPECT_EQ(launch["osName"], "macOS");
  EXPECT_EQ(launch["version"], "");
  EXPECT_EQ(client_->GetRemoteDeviceInfo(kReceiverSession).osName, "r");
}

}  // namespace
