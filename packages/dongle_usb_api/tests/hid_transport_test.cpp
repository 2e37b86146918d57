#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "dongle_touch/dongle_touch_input_adaptor.h"
#include "platform/hid_device.h"
#include "platform/pointer_events.h"
#include "platform/system_version.h"
#include "simulated_backends.h"
#include "test_dongle.h"
#include "testsupport/log_file.h"
#include "usb_interface/async_receiver.h"
#include "usb_interface/buffer_manager.h"
#include "usb_interface/host_usb_controller.h"
#include "usb_interface/host_usb_sender.h"
#include "usb_interface/mediator.h"
#include "usb_interface/socket_manager.h"
#include "usb_interface/sync_receiver.h"
#include "usb_interface/thread_post.h"

namespace {

using testpeer::TestDongle;
using Bytes = std::vector<uint8_t>;

Bytes Pattern(size_t n, uint8_t seed = 1) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = uint8_t(seed + i * 7);
  return b;
}

// Log lines written since the current test began.
size_t g_log_start = 0;
size_t CountLines(const std::string& text) {
  auto lines = testsupport::ReadOwnLog();
  size_t n = 0;
  for (size_t i = g_log_start; i < lines.size(); ++i) n += lines[i].find(text) != std::string::npos;
  return n;
}

class HidTransport : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log_start = testsupport::ReadOwnLog().size();
    mediator_ = usb::Mediator::GetInstance();
    dongle_ = std::make_unique<TestDongle>(0x0F01);
    dongle_->Plug();
  }
  void TearDown() override {
    dongle_->WaitIdle();
    dongle_.reset();
    platform::SimHidBus::Instance().WaitIdle();
  }

  int Send(Bytes data) { return mediator_->GetSender()->SendBuffer(data.data(), unsigned(data.size())); }
  usb::SyncReceiver* sync() { return mediator_->GetSyncReceiver(); }
  usb::BufferManager* buffers() { return mediator_->GetBufferManager(); }

  usb::Mediator* mediator_ = nullptr;
  std::unique_ptr<TestDongle> dongle_;
};

// The op-id counter is process-wide: this case runs its body in a fresh
// process (this binary again, filtered to this case).
void FirstRequestBody() {
  auto* m = usb::Mediator::GetInstance();
  TestDongle dongle(0x0F01);
  dongle.Plug();
  uint8_t abc[] = {'a', 'b', 'c'};
  ASSERT_EQ(m->GetSender()->SendBuffer(abc, 3), 11);
  auto reports = dongle.reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].report_id, 5);
  ASSERT_EQ(reports[0].bytes.size(), 2048u);
  const Bytes head = {0x01, 0xE9, 0x01, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63};
  EXPECT_EQ(Bytes(reports[0].bytes.begin(), reports[0].bytes.begin() + 15), head);
  m->GetBufferManager()->Release(11);

  dongle.ClearRecords();
  m->GetSender()->SeedOpIdForTest(0xFFFFFFFE);
  for (int i = 0; i < 3; ++i) m->GetSender()->SendBuffer(abc, 3);
  auto requests = dongle.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].op_id, 0xFFFFFFFFu);
  EXPECT_EQ(requests[1].op_id, 10u);
  EXPECT_EQ(requests[2].op_id, 11u);
}

TEST(HidTransportFresh, FirstRequestFramingAndOpIdWrap) {
  if (getenv("DONGLE_TEST_FRESH_CHILD")) {
    FirstRequestBody();
    return;
  }
  std::string self(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", &self[0], self.size() - 1);
  ASSERT_GT(n, 0);
  self.resize(size_t(n));
  pid_t pid = fork();
  if (pid == 0) {
    setenv("DONGLE_TEST_FRESH_CHILD", "1", 1);
    execl(self.c_str(), self.c_str(), "--gtest_filter=HidTransportFresh.FirstRequestFramingAndOpIdWrap",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

struct CutCase {
  size_t length;
  size_t reports;
};

TEST_F(HidTransport, CutsBuffersIntoReports) {
  const CutCase cases[] = {{0, 1}, {2036, 1}, {2037, 2}, {2036 * 3, 3}, {2084864, 1024}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    dongle_->ClearRecords();
    Bytes data = Pattern(c.length);
    int op = Send(data);
    ASSERT_GT(op, 0);
    auto reports = dongle_->reports();
    ASSERT_EQ(reports.size(), c.reports);
    for (size_t i = 0; i < reports.size(); ++i) {
      const auto& r = reports[i].bytes;
      ASSERT_EQ(r.size(), 2048u);
      EXPECT_EQ(r[0], 1);
      EXPECT_EQ(r[1], 0xE9);
      EXPECT_EQ(r[2], i + 1 == reports.size() ? 1 : 0);
      EXPECT_EQ(r[3], 0);
      EXPECT_EQ(TestDongle::U32(&r[4]), uint32_t(op));
      EXPECT_EQ(TestDongle::U32(&r[8]), uint32_t(c.length));
    }
    auto requests = dongle_->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].data, data);
    buffers()->Release(unsigned(op));
  }
  // 2037 bytes: 2036 then 1, total F5 07 00 00 in both.
  dongle_->ClearRecords();
  int op = Send(Pattern(2037));
  auto reports = dongle_->reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(Bytes(reports[1].bytes.begin() + 8, reports[1].bytes.begin() + 12), (Bytes{0xF5, 0x07, 0, 0}));
  buffers()->Release(unsigned(op));
}

TEST_F(HidTransport, RefusesBufferLargerThanStaging) {
  uint32_t before = buffers()->Count();
  size_t errors = CountLines("is more than 2084864");
  int ret = Send(Bytes(2084865, 1));
  EXPECT_LT(ret, 0);
  EXPECT_TRUE(dongle_->reports().empty());
  EXPECT_EQ(buffers()->Count(), before);
  EXPECT_EQ(CountLines("is more than 2084864"), errors + 1);
}

TEST_F(HidTransport, NoDeviceFailsAtOnce) {
  dongle_->Unplug();
  uint8_t report[2048] = {};
  EXPECT_EQ(mediator_->GetController()->SendUsbReport(report, sizeof(report)), -1);
  uint32_t before = buffers()->Count();
  EXPECT_EQ(Send(Pattern(10)), -1);
  EXPECT_EQ(buffers()->Count(), before);
  dongle_->Plug();
  int op = Send(Pattern(10));
  EXPECT_GT(op, 0);
  buffers()->Release(unsigned(op));
}

TEST_F(HidTransport, FailedReportStopsTheRequest) {
  dongle_->device().ScriptWriteResults({platform::HidWriteResult::kOk, platform::HidWriteResult::kError});
  EXPECT_EQ(Send(Pattern(2036 * 3)), -10);
  auto reports = dongle_->reports();
  ASSERT_EQ(reports.size(), 1u);  // the third is never written
  uint32_t op = TestDongle::U32(&reports[0].bytes[4]);
  EXPECT_EQ(CountLines("SendReport error"), 1u);
  EXPECT_EQ(CountLines("Send report faile op_id is :" + std::to_string(op)), 1u);
  uint8_t buf[16];
  EXPECT_EQ(sync()->ReceiverBuffer(op, buf, sizeof(buf), 50, 0), -4);
}

TEST_F(HidTransport, NotOpenReopensAndLosesTheReport) {
  dongle_->device().ScriptWriteResults({platform::HidWriteResult::kNotOpen});
  EXPECT_EQ(Send(Pattern(5)), -10);
  EXPECT_EQ(CountLines("IOHIDDeviceOpen ret 0"), 1u);
  EXPECT_EQ(dongle_->device().reopen_count(), 1);
  EXPECT_TRUE(dongle_->reports().empty());
  int op = Send(Pattern(5));
  EXPECT_GT(op, 0);
  EXPECT_EQ(dongle_->reports().size(), 1u);
  buffers()->Release(unsigned(op));
}

struct AnswerCase {
  size_t length;
  size_t reports;
};

TEST_F(HidTransport, CollectsAnswers) {
  const AnswerCase cases[] = {{52, 1}, {53, 2}, {0, 1}, {2000, 39}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    int op = Send(Pattern(3));
    ASSERT_GT(op, 0);
    Bytes answer = Pattern(c.length, 9);
    auto reports = TestDongle::AnswerReports(uint32_t(op), answer);
    ASSERT_EQ(reports.size(), c.reports);
    EXPECT_EQ(reports.back()[2], 1);
    for (auto& r : reports) dongle_->Inject(r);
    Bytes buf(4096, 0xAA);
    ASSERT_EQ(sync()->ReceiverBuffer(unsigned(op), buf.data(), unsigned(buf.size()), 2000, 0), int(c.length));
    EXPECT_EQ(Bytes(buf.begin(), buf.begin() + long(c.length)), answer);
    EXPECT_EQ(Bytes(buf.begin() + long(c.length), buf.end()), Bytes(buf.size() - c.length, 0));
    EXPECT_FALSE(buffers()->IsVaildId(unsigned(op)));
  }
}

TEST_F(HidTransport, AnswerLongerThanBufferLeavesItUntouched) {
  int op = Send(Pattern(3));
  dongle_->Answer(uint32_t(op), Pattern(100));
  Bytes buf(50, 0xAA);
  EXPECT_EQ(sync()->ReceiverBuffer(unsigned(op), buf.data(), 50, 2000, 0), -5);
  EXPECT_EQ(buf, Bytes(50, 0xAA));
  EXPECT_EQ(CountLines("Receive data length > size"), 1u);
}

TEST_F(HidTransport, DropsReportsThatAreNotSocketTraffic) {
  int op = Send(Pattern(3));
  dongle_->Inject(TestDongle::InputReport(uint32_t(op), 3, 1, {1, 2, 3}, 0xEA));
  dongle_->Inject(TestDongle::InputReport(uint32_t(op), 3, 1, {1, 2, 3}, 0xE9, 1));
  std::atomic<int> async_calls{0};
  mediator_->GetAsyncReceiver()->SetType1Listener([&](bool) { ++async_calls; });
  dongle_->Inject(TestDongle::InputReport(1, 1, 1, {0}, 0x00));
  dongle_->WaitIdle();
  uint8_t buf[8];
  EXPECT_EQ(sync()->ReceiverBuffer(unsigned(op), buf, sizeof(buf), 50, 0), -11);
  EXPECT_EQ(async_calls.load(), 0);
  mediator_->GetAsyncReceiver()->SetType1Listener(nullptr);
}

TEST_F(HidTransport, UnsolicitedReportsReachOnlyTheAsyncListeners) {
  auto* async = mediator_->GetAsyncReceiver();
  std::mutex mutex;
  std::condition_variable cv;
  std::vector<std::string> got;
  std::set<std::thread::id> threads;
  auto note = [&](std::string s) {
    std::lock_guard<std::mutex> lock(mutex);
    got.push_back(std::move(s));
    threads.insert(std::this_thread::get_id());
    cv.notify_all();
  };
  async->SetType1Listener([&](bool v) { note(std::string("1:") + (v ? "true" : "false")); });
  async->SetType2Listener([&](int32_t v) { note("2:" + std::to_string(v)); });
  async->SetBytesListener(3, [&](const std::string& s) { note("3:" + std::to_string(s.size())); });
  async->SetType6Listener([&] { note("6"); });

  size_t invalid_before = CountLines("Recv Roport, But op_id ist InVaild!");
  dongle_->Inject(TestDongle::InputReport(1, 1, 1, {1}));
  dongle_->Inject(TestDongle::InputReport(1, 1, 1, {0}));
  dongle_->Inject(TestDongle::InputReport(2, 4, 1, {0xFE, 0xFF, 0xFF, 0xFF}));
  dongle_->Inject(TestDongle::InputReport(3, 1000, 0, Pattern(52)));
  dongle_->Inject(TestDongle::InputReport(6, 1, 1, {1}));
  dongle_->Inject(TestDongle::InputReport(6, 1, 1, {0}));
  dongle_->WaitIdle();
  {
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(5), [&] { return got.size() >= 5; }));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(got, (std::vector<std::string>{"1:false", "1:true", "2:-2", "3:52", "6"}));
  ASSERT_EQ(threads.size(), 1u);
  EXPECT_NE(*threads.begin(), std::this_thread::get_id());
  EXPECT_EQ(CountLines("Recv Roport, But op_id ist InVaild!"), invalid_before);
  async->SetType1Listener(nullptr);
  async->SetType2Listener(nullptr);
  async->SetBytesListener(3, nullptr);
  async->SetType6Listener(nullptr);
}

TEST_F(HidTransport, UnknownOpIdIsDropped) {
  dongle_->Answer(777, Pattern(10));
  dongle_->WaitIdle();
  EXPECT_EQ(CountLines("Recv Roport, But op_id ist InVaild! : 777"), 1u);
}

TEST_F(HidTransport, NonFinalReportAtTheEndStoresNothing) {
  int op = Send(Pattern(3));
  dongle_->Inject(TestDongle::InputReport(uint32_t(op), 10, 0, Pattern(10, 50)));
  dongle_->WaitIdle();
  EXPECT_EQ(CountLines("Recv last report, flag is not end!"), 1u);
  dongle_->Inject(TestDongle::InputReport(uint32_t(op), 10, 1, Pattern(10, 90)));
  Bytes buf(10);
  ASSERT_EQ(sync()->ReceiverBuffer(unsigned(op), buf.data(), 10, 2000, 0), 10);
  EXPECT_EQ(buf, Pattern(10, 90));
}

TEST_F(HidTransport, TimedOutWaitFreesTheOpId) {
  int op = Send(Pattern(3));
  uint8_t buf[16];
  EXPECT_EQ(sync()->ReceiverBuffer(unsigned(op), buf, sizeof(buf), 50, 0), -11);
  EXPECT_FALSE(buffers()->IsVaildId(unsigned(op)));
  dongle_->Answer(uint32_t(op), Pattern(4));
  dongle_->WaitIdle();
  EXPECT_EQ(CountLines("Recv Roport, But op_id ist InVaild! : " + std::to_string(op)), 1u);
  EXPECT_EQ(sync()->ReceiverBuffer(123456, buf, sizeof(buf), 50, 0), -4);
}

TEST_F(HidTransport, UnlimitedWaitEndsWithTheAnswer) {
  int op = Send(Pattern(3));
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    dongle_->Answer(uint32_t(op), Pattern(70));
  });
  Bytes buf(100);
  EXPECT_EQ(sync()->ReceiverBuffer(unsigned(op), buf.data(), 100, 0, 0), 70);
  later.join();
}

TEST_F(HidTransport, CancelWakesOnlyTheSocketsWaits) {
  auto* sockets = mediator_->GetSocketManager();
  int a = Send(Pattern(1)), b = Send(Pattern(2)), c = Send(Pattern(3));
  sockets->RegisterOpId(7, unsigned(a));
  sockets->RegisterOpId(7, unsigned(b));
  sockets->RegisterOpId(8, unsigned(c));
  auto wait = [&](int op) {
    return std::async(std::launch::async, [this, op] {
      Bytes buf(64);
      return sync()->ReceiverBuffer(unsigned(op), buf.data(), 64, 0, 0);
    });
  };
  auto fa = wait(a), fb = wait(b), fc = wait(c);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  sockets->ReleaseSocket(7);
  EXPECT_EQ(fa.get(), -5);
  EXPECT_EQ(fb.get(), -5);
  EXPECT_EQ(CountLines("usb sender cancel"), 2u);
  EXPECT_EQ(fc.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  dongle_->Answer(uint32_t(c), Pattern(5));
  EXPECT_EQ(fc.get(), 5);
}

TEST_F(HidTransport, RefusesTheRequestAfter501Waiting) {
  std::vector<int> ops;
  for (int i = 0; i < 501; ++i) {
    int op = Send(Pattern(1));
    ASSERT_GT(op, 0);
    ops.push_back(op);
  }
  dongle_->ClearRecords();
  EXPECT_EQ(Send(Pattern(1)), -6);
  EXPECT_EQ(CountLines("Registor false"), 1u);
  EXPECT_TRUE(dongle_->reports().empty());
  for (int op : ops) buffers()->Release(unsigned(op));
  EXPECT_GT(Send(Pattern(1)), 0);
}

TEST_F(HidTransport, ConcurrentRequestsGetTheirOwnAnswers) {
  dongle_->SetResponder([](const TestDongle::Request& r) { return std::optional<Bytes>(r.data); });
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      std::mt19937 rng(t);
      Bytes buf(5000);
      for (int i = 0; i < 200; ++i) {
        Bytes data(rng() % 5001);
        for (auto& byte : data) byte = uint8_t(rng());
        int op = Send(data);
        if (op <= 0) {
          ++failures;
          continue;
        }
        int n = sync()->ReceiverBuffer(unsigned(op), buf.data(), unsigned(buf.size()), 10000, 0);
        if (n != int(data.size()) || !std::equal(data.begin(), data.end(), buf.begin())) ++failures;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(dongle_->interleaved(), 0);
  EXPECT_EQ(dongle_->requests().size(), 1600u);
}

TEST_F(HidTransport, HostileTotalsAreNotStored) {
  // An absurd total allocates nothing and ends the wait.
  int op = Send(Pattern(3));
  dongle_->Inject(TestDongle::InputReport(uint32_t(op), 0xFFFFFFFF, 0, Pattern(52)));
  Bytes buf(64, 0xAA);
  EXPECT_EQ(sync()->ReceiverBuffer(unsigned(op), buf.data(), 64, 2000, 0), -5);
  EXPECT_EQ(buf, Bytes(64, 0xAA));

  // A total that changes between reports writes nothing past the first buffer.
  for (uint32_t second_total : {5000u, 60u}) {
    op = Send(Pattern(3));
    dongle_->Inject(TestDongle::InputReport(uint32_t(op), 100, 0, Pattern(52)));
    dongle_->Inject(TestDongle::InputReport(uint32_t(op), second_total, 0, Pattern(52)));
    dongle_->Inject(TestDongle::InputReport(uint32_t(op), second_total, 1, Pattern(52)));
    Bytes big(8000, 0xAA);
    EXPECT_EQ(sync()->ReceiverBuffer(unsigned(op), big.data(), 8000, 2000, 0), -5);
  }
  EXPECT_EQ(CountLines("Receive data length > size"), 3u);
}

TEST_F(HidTransport, TouchReportsReachTheAdaptorOnTheControllerThread) {
  auto recording = std::dynamic_pointer_cast<platform::RecordingPointerEvents>(platform::SharedPointerEvents());
  ASSERT_TRUE(recording);
  // Process-wide, so the controller thread sees it too.
  platform::ScopedSystemVersion legacy({10, 14, 6});
  recording->Clear();
  dongle_->Inject(TestDongle::TouchReport(1, 4096, 4096));
  dongle_->Inject(TestDongle::TouchReport(0, 4096, 4096));
  dongle_->WaitIdle();
  auto calls = recording->calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, platform::RecordingPointerEvents::Kind::kClick);
  EXPECT_EQ(calls[0].thread_name, std::string("MacHostUSBController").substr(0, 15));

  dongle_->Unplug();
  TestDongle no_touch(0x0F1C);
  no_touch.Plug();
  EXPECT_EQ(usb::g_pid.load(), 0x0F1C);
  no_touch.Inject(TestDongle::TouchReport(1, 4096, 4096));
  no_touch.Inject(TestDongle::TouchReport(0, 4096, 4096));
  no_touch.WaitIdle();
  EXPECT_EQ(recording->calls().size(), 1u);
}

TEST(ThreadPostTest, RunsTasksInOrderAndStopsEvenBeforeRun) {
  ThreadPost early;
  early.Stop();
  early.Run();  // returns at once

  ThreadPost post;
  std::vector<int> order;
  std::promise<void> done;
  std::thread worker([&] { post.Run(); });
  for (int i = 0; i < 5; ++i) post.Post([&order, i] { order.push_back(i); });
  post.Post([&] { done.set_value(); });
  done.get_future().wait();
  post.Stop();
  worker.join();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
