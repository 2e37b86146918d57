// Every feature kind through one AddFunction: the eight managers in their
// order on the caller's thread, the services a session then offers, and the
// managers once the SDK is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "orrin/listener/byod_client_listener.h"
#include "orrin/listener/code_verify_client_listener.h"
#include "orrin/listener/device_control_client_listener.h"
#include "orrin/listener/file_receiver_listener.h"
#include "orrin/listener/file_sender_listener.h"
#include "orrin/listener/remote_control_listener.h"
#include "orrin/listener/screen_share_listener.h"
#include "orrin/listener/statistics_listener.h"
#include "orrin/manager/byod_client_manager.h"
#include "orrin/manager/device_control_client_manager.h"
#include "orrin/manager/file_receiver_manager.h"
#include "orrin/orrin.h"
#include "orrin_test_support.h"
#include "receiver/test_receiver.h"
#include "vexa/base/config.h"
#include "x11rig/xvfb_environment.h"

namespace {

using json = nlohmann::json;
using orrin_test::RecordingConnectListener;

// A listener of all eight kinds: records which managers it got, in order,
// and on which thread.
class AllListener : public kvs::IScreenShareListener,
                    public kvs::IRemoteControlListener,
                    public kvs::IStatisticstener,
                    public kvs::IFileReceiverListener,
                    public kvs::IFileSenderListener,
                    public kvs::IBYODClientListener,
                    public kvs::ICodeVerifyClientListener,
                    public kvs::IDeviceControlClientListener,
                    public orrin_test::Recorder {
 public:
  void OnStarted() override {}
  void OnStopped() override {}
  void OnEnabled(bool) override {}
  void OnDenied(kvs::utils::DeniedReasonCode) override {}
  void OnError(int) override {}

  void OnInitSuccess(std::shared_ptr<kvs::ScreenShareManager>) override { Init("screen_share"); }
  void OnInitSuccess(std::shared_ptr<kvs::RemoteControlManager>) override { Init("remote_control"); }
  void OnInitSuccess(std::shared_ptr<kvs::StatisticsManager>) override { Init("statistics"); }
  void OnInitSuccess(std::shared_ptr<kvs::FileReceiverManager> m) override {
    file_receiver = std::move(m);
    Init("file_receiver");
  }
  void OnInitSuccess(std::shared_ptr<kvs::FileSenderManager>) override { Init("file_sender"); }
  void OnInitSuccess(std::shared_ptr<kvs::BYODClientManager> m) override {
    byod = std::move(m);
    Init("byod");
  }
  void OnInitSuccess(std::shared_ptr<kvs::CodeVerifyClientManager>) override { Init("code_verify"); }
  void OnInitSuccess(std::shared_ptr<kvs::DeviceControlClientManager> m) override {
    device_control = std::move(m);
    Init("device_control");
  }

  void OnNotifyReceiverScreenInfo(const std::vector<std::string>&, const std::string&, const std::string&) override { Add("event"); }
  void OnSendFrameRateUpdate(uint32_t) override { Add("event"); }
  void OnNetworkDelayUpdate(uint32_t) override { Add("event"); }
  void OnEncoderChanged(const std::string&) override { Add("event"); }
  void OnCapturerChanged(const std::string&) override { Add("event"); }
  void OnBitrate(uint32_t) override { Add("event"); }
  void OnAcceptRequest(const std::vector<kvs::utils::FileInfo>&) override { Add("event"); }
  void OnProgressUpdated(const std::string&, double) override { Add("event"); }
  void OnStateChanged(const std::string&, kvs::utils::TransferState, const std::string&) override { Add("event"); }
  void OnStateChanged(const std::string&, kvs::utils::TransferState) override { Add("event"); }
  void OnError(const std::string&, int) override { Add("event"); }
  void OnAcceptConfirmed(const std::vector<std::string>&) override { Add("event"); }
  void OnStarted(uint64_t) override { Add("event"); }
  void OnStopped(uint64_t) override { Add("event"); }
  void OnError(uint64_t, int) override { Add("event"); }
  void OnCameraDataUpdate(std::shared_ptr<virtual_device::IVideoFrame>) override { Add("event"); }
  void OnMicDataUpdate(std::shared_ptr<virtual_device::IAudioFrame>) override { Add("event"); }
  void OnDeviceListChanged(std::vector<kvs::utils::BYODDeviceInfo>) override { Add("event"); }
  void OnChecked(bool) override { Add("event"); }
  void OnTimeout() override { Add("event"); }

  std::vector<std::string> Order() {
    std::lock_guard<std::mutex> lock(mutex_);
    return order_;
  }
  bool AllOnThread(std::thread::id id) {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::all_of(threads_.begin(), threads_.end(), [&](std::thread::id t) { return t == id; });
  }

  std::shared_ptr<kvs::FileReceiverManager> file_receiver;
  std::shared_ptr<kvs::BYODClientManager> byod;
  std::shared_ptr<kvs::DeviceControlClientManager> device_control;

 private:
  void Init(const std::string& kind) {
    std::lock_guard<std::mutex> lock(mutex_);
    order_.push_back(kind);
    threads_.push_back(std::this_thread::get_id());
  }
  std::mutex mutex_;
  std::vector<std::string> order_;
  std::vector<std::thread::id> threads_;
};

TEST(AllFunctionsTest, EightManagersInOrderThenTwelveServices) {
  vexa::v1::Config::SetBindIp("127.0.0.1");
  testpeer::TestReceiver receiver;
  ASSERT_TRUE(receiver.Start());
  auto connect = std::make_shared<RecordingConnectListener>();
  auto all = std::make_shared<AllListener>();
  auto orrin = std::make_unique<kvs::Orrin>("client-uuid", uint64_t{0x10} << 32 | 0);
  orrin->SetListener(connect);
  orrin->EnableDriverAutoInstall(false);
  orrin->AddFunction(std::static_pointer_cast<kvs::IScreenShareListener>(all));
  EXPECT_EQ(all->Order(), (std::vector<std::string>{"screen_share", "remote_control", "statistics", "file_receiver",
                                                    "file_sender", "byod", "code_verify", "device_control"}));
  EXPECT_TRUE(all->AllOnThread(std::this_thread::get_id()));

  ASSERT_TRUE(orrin->Connect(receiver.Ip(), receiver.Port()));
  ASSERT_TRUE(connect->WaitFor("connected"));
  ASSERT_EQ(connect->Events("connected")[0].value, 0);
  std::vector<std::string> ids;
  const json request = receiver.Request(0);
  for (const auto& service : request["servicesInfo"]) ids.push_back(service.value("id", ""));
  std::sort(ids.begin(), ids.end());
  std::vector<std::string> expected = {"event_notify.s",        "event_notify.r",   "video_mirror.c",
                                       "audio_mirror.c",        "session_audit.client", "remote_input.r",
                                       "file_transfer.receiver", "file_transfer.sender", "byod.client",
                                       "code_verify.client",    "device_control.client", "device_info_offer"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ids, expected);

  // The three managers forward while their objects live; once the SDK is
  // gone they answer their defaults and do nothing.
  EXPECT_FALSE(all->byod->IsReceiverSupport()) << "no byod.server on this receiver";
  orrin.reset();
  const size_t calls = all->Total();
  EXPECT_TRUE(all->byod->QueryDeviceList().empty());
  EXPECT_FALSE(all->byod->IsReceiverSupport());
  all->byod->Start(1);
  all->byod->Stop(1);
  all->byod->EnableRotation180(true);
  all->byod->SetEnableHookCameraData(false);
  all->file_receiver->SetSaveDir("/nonexistent");
  all->file_receiver->Accept({"a"});
  all->file_receiver->Cancel({"a"});
  EXPECT_TRUE(all->device_control);
  EXPECT_EQ(all->Total(), calls) << "no listener call";
}

// A kind added a second time replaces the object: the first manager then
// does nothing, the new one drives the new object.
TEST(AllFunctionsTest, ASecondByodListenerReplacesTheObject) {
  vexa::v1::Config::SetBindIp("127.0.0.1");
  auto orrin = std::make_unique<kvs::Orrin>("client-uuid", 0);
  auto first = std::make_shared<AllListener>();
  orrin->AddFunction(std::static_pointer_cast<kvs::IBYODClientListener>(first));
  auto old_manager = first->byod;
  ASSERT_TRUE(old_manager);
  const size_t gone = orrin_test::LogCount("sdk func trace in ~BYODClientObj");
  auto second = std::make_shared<AllListener>();
  orrin->AddFunction(std::static_pointer_cast<kvs::IBYODClientListener>(second));
  EXPECT_EQ(orrin_test::LogCount("sdk func trace in ~BYODClientObj"), gone + 1);
  EXPECT_NE(second->byod, old_manager);
  EXPECT_TRUE(old_manager->QueryDeviceList().empty());
  orrin.reset();
}

}  // namespace
