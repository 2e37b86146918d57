// Connects by code through the SDK object: the reachability check of a
// connect code's receiver on 7382 and a link code the cloud does not know.
#include <QSignalSpy>
#include <QThread>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "cloud_peer/test_cloud.h"
#include "controller/controller.h"
#include "controller/sdk_obj.h"
#include "controller_test_support.h"
#include "orrin/utils/cloud/cloud_settings.h"
#include "receiver/test_receiver.h"
#include "testsupport/cross_thread_spy.h"
#include "testsupport/log_file.h"
#include "wispcode/pin_handler.h"

namespace {

using json = nlohmann::json;
using ctltest::InApp;
using ctltest::LogCount;
using ctltest::Pump;
using ctltest::ThreadRecorder;

constexpr uint16_t kCodePort = 7382;
constexpr char kTokenPath[] = "/api/pauth/token";
constexpr char kInfoPath[] = "/center/v2/api/client/linkCode/info";

// The test cloud as the SDK's token and link-code origin.
struct Cloud {
  Cloud() {
    cloud.SetReply("POST", kTokenPath, 200, R"({"access_token":"tok","token_type":"bearer","expires_in":7200})");
    auto settings = kvs::utils::GetCloudSettings();
    settings.token_base_url = cloud.BaseUrl();
    settings.link_code_base_url = cloud.BaseUrl();
    settings.ca_file.clear();
    kvs::utils::SetCloudSettings(settings);
  }
  cloud_peer::TestCloud cloud;
};

TEST(ControllerCodeTest, ConnectCodeChecksTheNetworkThenConnects) {
  InApp([](Controller& controller) {
    testpeer::ReceiverConfig config;
    config.port_range = {kCodePort, kCodePort};
    config.reply_patch = json{{"authPolicy", {{"dynamic_pin_code", nullptr}}}};
    testpeer::TestReceiver receiver(config);
    ASSERT_TRUE(receiver.Start());
    ASSERT_EQ(receiver.Port(), kCodePort);
    auto sdk = controller.GetSdkObj();
    testsupport::CrossThreadSpy checks(&controller, &Controller::ConnectCheckNetwork);
    testsupport::CrossThreadSpy connected(sdk.get(), &SdkObj::Connected);
    ThreadRecorder threads;
    bool connected_before_check = false;
    QObject::connect(&controller, &Controller::ConnectCheckNetwork, &controller,
                     [&] { threads.threads.push_back(QThread::currentThread()); });
    QObject::connect(sdk.get(), &SdkObj::Connected, &controller, [&] {
      threads.threads.push_back(QThread::currentThread());
      connected_before_check = threads.threads.size() == 1;
    });
    const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", kCodePort);
    ASSERT_TRUE(sdk->Connect(code));
    ASSERT_TRUE(Pump([&] { return threads.threads.size() == 2; }));
    ASSERT_EQ(checks.count(), 1);
    EXPECT_EQ(checks.at(0).at(0).value<uint32_t>(), 0u);
    ASSERT_EQ(connected.count(), 1);
    EXPECT_EQ(connected.at(0).at(0).toInt(), 0);
    EXPECT_FALSE(connected_before_check);
    EXPECT_TRUE(threads.AllOnMain());
    EXPECT_GE(LogCount("OnConnectCheckNetwork: 0 "), 1u);
    EXPECT_TRUE(testsupport::GrepOwnLog(code).empty()) << "the typed code stays out of the log";
  });
}

TEST(ControllerCodeTest, UnknownLinkCodeConnectsWithMinus108) {
  // The SDK object reads the cloud's origins when it is made.
  std::unique_ptr<Cloud> cloud;
  ctltest::AppOptions options;
  options.before_controller = [&] { cloud = std::make_unique<Cloud>(); };
  InApp([&](Controller& controller) {
    cloud->cloud.SetReply("GET", kInfoPath, 200, R"({"code":400,"message":"linkCode 不存在","data":null})");
    auto sdk = controller.GetSdkObj();
    testsupport::CrossThreadSpy checks(&controller, &Controller::ConnectCheckNetwork);
    testsupport::CrossThreadSpy connected(sdk.get(), &SdkObj::Connected);
    ThreadRecorder threads;
    QObject::connect(sdk.get(), &SdkObj::Connected, &controller,
                     [&] { threads.threads.push_back(QThread::currentThread()); });
    ASSERT_TRUE(sdk->Connect(std::string("LNK4827")));
    ASSERT_TRUE(Pump([&] { return threads.threads.size() == 1; }));
    ASSERT_EQ(connected.count(), 1);
    EXPECT_EQ(connected.at(0).at(0).toInt(), -108);
    EXPECT_EQ(checks.count(), 0);
    EXPECT_TRUE(threads.AllOnMain());
    EXPECT_TRUE(testsupport::GrepOwnLog("LNK4827").empty());
    sdk.reset();
    controller.ReleaseSdkObj();
    cloud.reset();
  }, options);
}

}  // namespace
