// A virtual dongle in the kernel's uhid driver, reached through hidapi.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/uhid.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/pointer_events.h"
#include "platform/system_version.h"
#include "usb_interface/host_usb_controller.h"
#include "usb_interface/host_usb_sender.h"
#include "usb_interface/mediator.h"
#include "usb_interface/sync_receiver.h"

namespace {

const bool kBackends = [] {
  setenv("PLATFORM_USE_HIDAPI_HID", "1", 1);
  setenv("PLATFORM_USE_RECORDING_POINTER", "1", 1);
  return true;
}();

// Vendor page; input reports 1 (63 bytes) and 2 (5 bytes), output report 5 (2048 bytes).
const uint8_t kDescriptor[] = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75,
                               0x08, 0x85, 0x01, 0x95, 0x3F, 0x09, 0x01, 0x81, 0x02, 0x85, 0x02, 0x95, 0x05,
                               0x09, 0x02, 0x81, 0x02, 0x85, 0x05, 0x96, 0x00, 0x08, 0x09, 0x03, 0x91, 0x02,
                               0xC0};

class UhidDongle {
 public:
  UhidDongle() {
    fd_ = open("/dev/uhid", O_RDWR | O_CLOEXEC);
    if (fd_ < 0) return;
    uhid_event ev{};
    ev.type = UHID_CREATE2;
    std::strcpy(reinterpret_cast<char*>(ev.u.create2.name), "virtual dongle");
    std::memcpy(ev.u.create2.rd_data, kDescriptor, sizeof(kDescriptor));
    ev.u.create2.rd_size = sizeof(kDescriptor);
    ev.u.create2.bus = BUS_USB;
    ev.u.create2.vendor = 0x1FF7;
    ev.u.create2.product = 0x0F01;
    if (write(fd_, &ev, sizeof(ev)) != sizeof(ev)) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~UhidDongle() {
    if (fd_ < 0) return;
    uhid_event ev{};
    ev.type = UHID_DESTROY;
    (void)!write(fd_, &ev, sizeof(ev));
    close(fd_);
  }
  bool ok() const { return fd_ >= 0; }

  void Input(const std::vector<uint8_t>& report) {
    uhid_event ev{};
    ev.type = UHID_INPUT2;
    ev.u.input2.size = uint16_t(report.size());
    std::memcpy(ev.u.input2.data, report.data(), report.size());
    ASSERT_EQ(write(fd_, &ev, sizeof(ev)), ssize_t(sizeof(ev)));
  }

  // The next output report's bytes, or empty after the timeout.
  std::vector<uint8_t> NextOutput(int timeout_ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      uhid_event ev{};
      if (read(fd_, &ev, sizeof(ev)) <= 0) break;
      if (ev.type == UHID_OUTPUT) return std::vector<uint8_t>(ev.u.output.data, ev.u.output.data + ev.u.output.size);
    }
    return {};
  }

 private:
  int fd_ = -1;
};

TEST(UhidDongleTest, RequestAndTouchThroughHidapi) {
  if (access("/dev/uhid", R_OK | W_OK) != 0) GTEST_SKIP() << "no writable /dev/uhid on this machine";
  UhidDongle dongle;
  if (!dongle.ok()) GTEST_SKIP() << "cannot create a uhid device here";
  auto* m = usb::Mediator::GetInstance();
  uint8_t abc[] = {'a', 'b', 'c'};
  int op = -1;
  for (int i = 0; i < 50 && op < 0; ++i) {
    op = m->GetSender()->SendBuffer(abc, 3);
    if (op < 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_GT(op, 0) << "hidapi did not open the virtual dongle (needs access to its /dev/hidraw node)";
  auto out = dongle.NextOutput(2000);
  ASSERT_GE(out.size(), 16u);
  EXPECT_EQ(out[0], 5);
  EXPECT_EQ(out[1], 1);
  EXPECT_EQ(out[2], 0xE9);

  std::vector<uint8_t> answer(64, 0);
  answer[0] = 1;
  answer[1] = 0xE9;
  answer[2] = 1;
  std::memcpy(&answer[4], &op, 4);
  answer[8] = 2;
  answer[12] = 'o';
  answer[13] = 'k';
  dongle.Input(answer);
  uint8_t buf[16];
  EXPECT_EQ(m->GetSyncReceiver()->ReceiverBuffer(unsigned(op), buf, sizeof(buf), 2000, 0), 2);
  EXPECT_EQ(buf[0], 'o');

  auto recording = std::dynamic_pointer_cast<platform::RecordingPointerEvents>(platform::SharedPointerEvents());
  ASSERT_TRUE(recording);
  // Process-wide, so the controller thread sees it too.
  platform::ScopedSystemVersion legacy({10, 14, 6});
  dongle.Input({2, 1, 0x00, 0x10, 0x00, 0x10});
  dongle.Input({2, 0, 0x00, 0x10, 0x00, 0x10});
  for (int i = 0; i < 50 && recording->calls().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(recording->calls().size(), 1u);
  EXPECT_EQ(recording->calls()[0].kind, platform::RecordingPointerEvents::Kind::kClick);
}

}  // namespace
