// End to end under the rig's Xvfb: the panel's packets over a transport
// session into the remote-input server, whose sink is the input simulator
// posting through XTest to an X client window.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/display_list.h"
#include "platform/pointer_events.h"
#include "receiver/receiver_fixture.h"
#include "receiver/receiver_service.h"
#include "receiver/remote_input_panel.h"
#include "remote_input/server/data/simulator/macos/mac_touch_input_adaptor.h"
#include "remote_input/server/data/simulator/macos/simulator.h"
#include "remote_input/server/protocol/remote_input_server.h"
#include "test_util.h"
#include "testsupport/wait.h"
#include "vexa/protocol/vexa.h"
#include "x11_input_window.h"  // Xlib after gtest: its macros clash
#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using ritest::Seen;
using testpeer::RemoteInputPanel;

// The binary's Xvfb is registered by x11_display_test.cpp.

class StartListener : public vexa::ril::RemoteInputServer::IListener {
 public:
  void OnStart(bool started) override { started_ = started; }
  void OnStop() override {}
  void OnError(std::error_code) override {}
  std::atomic<bool> started_{false};
};

class X11ServerTest : public testpeer::ReceiverFixture {
 protected:
  void SetUp() override {
    ReceiverFixture::SetUp();
    ASSERT_TRUE(window_.Open());
    events_ = platform::CreateXTestPointerEvents();
    ASSERT_TRUE(events_);
    displays_ = platform::MakeX11DisplayList();
    ASSERT_TRUE(displays_);
    previous_ = platform::DisplayList::Set(displays_);
    adaptor_ = std::make_unique<MACTouchInputAdaptor>(events_, displays_, [this] { return touch_seconds_.load(); });
    simulator_ = std::make_shared<vexa::ril::Simulator>(
        events_, displays_, [] { return vexa::ril::SimulatorTime{1000000, 0}; }, adaptor_.get());

    vexa_ = std::make_unique<vexa::v1::Vexa>("client-uuid");
    server_ = std::make_shared<vexa::ril::RemoteInputServer>(
        vexa_->GetExecutor(), std::vector<std::shared_ptr<vexa::ril::IDataSink>>{simulator_});
    vexa_->AddService(server_);
    panel_ = std::make_shared<RemoteInputPanel>();
    testpeer::ReceiverConfig config;
    config.services = {std::make_shared<testpeer::ServiceAdapter>(panel_)};
    StartReceiver(config);
    auto done = std::make_shared<std::promise<std::error_code>>();
    ASSERT_TRUE(vexa_->Connect(receiver_->Ip(), receiver_->Port(),
                               [done](const std::string&, std::error_code ec) { done->set_value(ec); }));
    auto future = done->get_future();
    ASSERT_EQ(future.wait_for(30s), std::future_status::ready);
    ASSERT_FALSE(future.get());
    server_->SetListener(listener_);
    server_->Start();
    ASSERT_TRUE(testsupport::WaitFor([&] { return listener_->started_.load(); }));
    window_.Drain();
  }
  void TearDown() override {
    vexa_.reset();
    server_.reset();
    ReceiverFixture::TearDown();
    panel_.reset();
    simulator_.reset();
    adaptor_.reset();
    events_.reset();
    platform::DisplayList::Set(previous_);
  }

  // Sends the packet and waits until the data processor has taken it.
  void Send(const std::vector<uint8_t>& packet, const std::string& seen) {
    ritest::LogMark mark;
    ASSERT_TRUE(panel_->SendInput(packet));
    ASSERT_TRUE(testsupport::WaitFor([&] { return mark.Count(seen) == 1; }));
  }

  ritest::InputWindow window_;
  std::shared_ptr<platform::PointerEvents> events_;
  std::shared_ptr<platform::DisplayList> displays_;
  std::shared_ptr<platform::DisplayList> previous_;
  std::atomic<double> touch_seconds_{100};
  std::unique_ptr<MACTouchInputAdaptor> adaptor_;
  std::shared_ptr<vexa::ril::Simulator> simulator_;
  std::unique_ptr<vexa::v1::Vexa> vexa_;
  std::shared_ptr<vexa::ril::RemoteInputServer> server_;
  std::shared_ptr<StartListener> listener_ = std::make_shared<StartListener>();
  std::shared_ptr<RemoteInputPanel> panel_;
};

TEST_F(X11ServerTest, PanelTapMoveAndKeyReachTheWindow) {
  Send(RemoteInputPanel::TouchPacket(7, 32768, 32768, 0), "Touch Event: id [7] , x [32768]");
  touch_seconds_ = touch_seconds_ + 0.1;
  Send(RemoteInputPanel::TouchPacket(7, 0, 0, 2), "Touch Event: id [7] , x [0]");
  EXPECT_EQ(window_.Drain(), (std::vector<Seen>{{ButtonPress, 1, 960, 540}, {ButtonRelease, 1, 960, 540}}));

  Send(RemoteInputPanel::MousePacket(13107, 21845, 0), "Mouse Event");
  const auto expected = std::make_pair(384, 360);
  EXPECT_TRUE(testsupport::WaitFor([&] { return window_.Pointer() == expected; }, 2s));
  EXPECT_EQ(window_.Pointer(), expected);

  Send(RemoteInputPanel::Concat({RemoteInputPanel::KeyboardPacket(0x0604, 0),
                                 RemoteInputPanel::KeyboardPacket(0x0604, 1)}),
       "Keyboard Event: code [1540] , status [1]");
  EXPECT_EQ(window_.Drain(), (std::vector<Seen>{{KeyPress, XK_d, 0, 0}, {KeyRelease, XK_d, 0, 0}}));
}

}  // namespace
