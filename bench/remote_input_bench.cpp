// The remote-input data path: HandleData on ten 24-byte touch packets into a
// null sink, its "Receive input event" lines through kvlog's file sink,
// beside ten plain spdlog file-logger calls of the same text; and the touch
// adaptor's cost per sample with 10 and with 100,000 still samples queued.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include "bench_ratio.h"
#include "kvlog/log.h"
#include "platform/display_list.h"
#include "platform/pointer_events.h"
#include "remote_input/server/data/data_processor.h"
#include "remote_input/server/data/simulator/macos/mac_touch_input_adaptor.h"

namespace {

std::string BenchDir() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/remote-input-bench-XXXXXX";
    return std::string(::mkdtemp(tmpl));
  }();
  return dir;
}

class NullSink : public vexa::ril::IDataSink {
 public:
  uint32_t GetCorrectorOption() const override { return 0; }
  void Open() override {}
  void Close() override {}
  bool Handle(const vexa::ril::MouseEvent&) override { return true; }
  bool Handle(const vexa::ril::WheelEvent&) override { return true; }
  bool Handle(const vexa::ril::TouchEvent&) override { return true; }
  bool Handle(const vexa::ril::KeyboardEvent&) override { return true; }
  bool Handle(const vexa::ril::PenEvent&) override { return true; }
};

class NullPointer : public platform::PointerEvents {
 public:
  void Move(platform::PointerPoint) override {}
  void LeftDown(platform::PointerPoint) override {}
  void LeftUp(platform::PointerPoint) override {}
  void LeftDrag(platform::PointerPoint) override {}
  void Click(platform::PointerPoint, int) override {}
  void RightClick(platform::PointerPoint) override {}
  uint32_t MainDisplayId() override { return 1; }
  platform::DisplayRect DisplayBounds(uint32_t) override { return {0, 0, 1920, 1080}; }
};

vexa::ril::TouchEvent Touch(uint32_t i) {
  vexa::ril::TouchEvent e;
  e.id = i;
  e.x = static_cast<uint16_t>(1000 * i);
  e.y = static_cast<uint16_t>(2000 * i);
  e.status = 0;
  e.major = 3;
  e.minor = 4;
  e.pressure = 5;
  return e;
}

std::vector<uint8_t> TenTouchPackets() {
  std::vector<uint8_t> b;
  for (uint32_t i = 0; i < 10; ++i) {
    const auto e = Touch(i);
    const uint8_t p[24] = {2, 0xFD, 0, 24, 0, 0, 0, 0,
                           uint8_t(e.id >> 24), uint8_t(e.id >> 16), uint8_t(e.id >> 8), uint8_t(e.id),
                           uint8_t(e.x >> 8), uint8_t(e.x), uint8_t(e.y >> 8), uint8_t(e.y), e.status, 0,
                           0, 3, 0, 4, 0, 5};
    b.insert(b.end(), p, p + 24);
  }
  return b;
}

void BM_HandleData(benchmark::State& state) {
  vexa::ril::DataMulticaster multicaster;
  multicaster.AddSink(std::make_shared<NullSink>());
  vexa::ril::DataProcessor processor(multicaster);
  const auto buffer = TenTouchPackets();
  for (auto _ : state) processor.HandleData(buffer);
  state.SetItemsProcessed(state.iterations());
}

void BM_PlainSpdlogTen(benchmark::State& state) {
  static auto logger = [] {
    auto l = spdlog::basic_logger_mt("plain", BenchDir() + "/plain.log");
    l->set_pattern("%H:%M:%S.%e [%L][tid %t-bench]%v");
    return l;
  }();
  std::vector<std::string> texts;
  for (uint32_t i = 0; i < 10; ++i) texts.push_back(vexa::ril::ToString(Touch(i)));
  for (auto _ : state) {
    for (const auto& text : texts) {
      logger->info("[{}:{}:{}:{}()] Receive input event: {}", "REMOTE_INPUT", "data_processor.cpp", 17, "Dispatch",
                   text);
    }
  }
  state.SetItemsProcessed(state.iterations());
}

// Per-sample time of ten still samples fed after `queued` still samples.
void AdaptorPerSample(benchmark::State& state, int queued) {
  auto list = std::make_shared<platform::SimulatedDisplayList>();
  platform::DisplayInfo d;
  d.id = 1;
  d.width = 1920;
  d.height = 1080;
  list->Add(d);
  double now = 0;
  std::unique_ptr<MACTouchInputAdaptor> adaptor;
  uint8_t report[MACTouchInputAdaptor::kHIDReportSize] = {0, 1};
  auto feed = [&](int i) {
    now += 1e-6;
    const uint16_t x = static_cast<uint16_t>(30000 + i % 7);
    std::memcpy(report + 2, &x, 2);
    std::memcpy(report + 4, &x, 2);
    adaptor->SimulateMouseEventWithHIDReport(report, sizeof(report));
  };
  auto fresh = [&] {
    adaptor = std::make_unique<MACTouchInputAdaptor>(std::make_shared<NullPointer>(), list, [&] { return now; });
    adaptor->SetDisplayID(1);
    now = 0;
    for (int i = 0; i < queued; ++i) feed(i);
  };
  fresh();
  for (auto _ : state) {
    // The short queue is rebuilt so that it stays short; the long one is capped.
    if (queued < 1000) fresh();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) feed(i);
    const auto spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(spent / 10);
  }
}

void BM_AdaptorAfter10(benchmark::State& state) { AdaptorPerSample(state, 10); }
void BM_AdaptorAfter100000(benchmark::State& state) { AdaptorPerSample(state, 100000); }

}  // namespace

BENCHMARK(BM_HandleData);
BENCHMARK(BM_PlainSpdlogTen);
BENCHMARK(BM_AdaptorAfter10)->UseManualTime();
BENCHMARK(BM_AdaptorAfter100000)->UseManualTime();

int main(int argc, char** argv) {
  ::setenv("KVLOG_FILE_DIR", BenchDir().c_str(), 1);
  ::setenv("KVLOG_SINKS", "file", 1);
  ::setenv("KVLOG_LEVEL", "info", 1);
  kvlog::v3::SetCurrentThreadName("bench");
  benchmark::Initialize(&argc, argv);
  benchratio::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.Rate("BM_HandleData");
  const double anchor = reporter.Rate("BM_PlainSpdlogTen");
  if (ours > 0 && anchor > 0) {
    std::printf("HandleData: %.0f ns per buffer, ten spdlog calls: %.0f ns, time ratio %.3f (target <= 1.5)\n",
                1e9 / ours, 1e9 / anchor, anchor / ours);
  }
  const double shallow = reporter.Rate("BM_AdaptorAfter10/manual_time");
  const double deep = reporter.Rate("BM_AdaptorAfter100000/manual_time");
  if (shallow > 0 && deep > 0) {
    std::printf("adaptor per sample: %.0f ns after 10, %.0f ns after 100000, ratio %.3f (target < 2)\n",
                1e9 / shallow, 1e9 / deep, shallow / deep);
  }
  benchmark::Shutdown();
  return 0;
}
