// Application connect speed: Controller::Connect(code) for 127.0.0.1:7382 to
// Connected(0) (the promiscuous policy's probe pause, the SDK object, the
// connector chain), beside kvs::Orrin::Connect(ip, port) to OnConnected on the
// same receiver in the same run. Both answer the safe-mode code at once.
// Prints medians, p99 and (our median - the designed 50 ms probe pause) /
// the anchor's median; the ratio compares like with like (no services on
// either side). A controller with its services initialised (each offered
// to the receiver in the handshake) is measured too, without a target.
#include <sys/stat.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "latency_figures.h"
#include "controller/controller.h"
#include "controller/sdk_obj.h"
#include "event_report/event_report.h"
#include "event_report/event_report_config.h"
#include "orrin/orrin.h"
#include "receiver/test_receiver.h"
#include "testsupport/ports.h"
#include "utils/app_switches.h"
#include "vexa/base/config.h"
#include "wispcode/pin_handler.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 100;
constexpr int kSafeCode = 4321;
constexpr double kProbePauseUs = 50000;

using benchutil::Figures;
using benchutil::Summarise;

Figures g_ours;
Figures g_services;
Figures g_anchor;

// One SDK object per process may end (a released one stops later reports):
// both sides live until the process exits.
Controller* g_plain = nullptr;
Controller* g_with_services = nullptr;
kvs::Orrin* g_orrin = nullptr;

class AnchorListener : public kvs::IConnectListener {
 public:
  void OnConnected(int error) override { Push(error); }
  void OnDisconnected() override { Push(1000); }
  void OnError(int) override {}
  void OnRequestSafeCode() override { g_orrin->CheckSafeModeCode(kSafeCode); }
  void OnHeartBeatLostDurationChanged(uint32_t) override {}
  void OnConnectCheckNetwork(uint32_t, uint32_t) override {}
  // The next event's value, or -9999 after twenty seconds.
  int Next() { return events_.Next(std::chrono::seconds(20)); }

 private:
  void Push(int v) { events_.Push(v); }
  benchutil::EventQueue events_;
};
std::shared_ptr<AnchorListener> g_anchor_listener;

// Runs the event loop until the controller raises `signal` (`record` takes its
// arguments); false after twenty seconds without it.
template <typename Signal, typename Record>
bool RunUntil(Controller* controller, Signal signal, Record record) {
  QEventLoop loop;
  bool seen = false;
  auto connection = QObject::connect(controller, signal, &loop, [&](auto... args) {
    seen = true;
    record(args...);
    loop.quit();
  });
  QTimer::singleShot(20000, &loop, &QEventLoop::quit);
  loop.exec();
  QObject::disconnect(connection);
  return seen;
}

// Connected (its code in *result); Disconnected.
bool WaitForConnected(Controller* controller, int* result) {
  return RunUntil(controller, &Controller::Connected, [result](int error) { *result = error; });
}

bool WaitForDisconnected(Controller* controller) {
  return RunUntil(controller, &Controller::Disconnected, [] {});
}

void RunController(benchmark::State& state, Controller* controller, Figures* out) {
  const std::string code = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7382);
  std::vector<double> samples;
  for (auto _ : state) {
    const auto start = Clock::now();
    int result = -9999;
    if (!controller->Connect(code, {}, {})) return state.SkipWithError("connect refused");
    if (!WaitForConnected(controller, &result) || result != 0) return state.SkipWithError("connect failed");
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    samples.push_back(us);
    state.SetIterationTime(us / 1e6);
    controller->GetSdkObj()->Disconnect();
    if (!WaitForDisconnected(controller)) return state.SkipWithError("disconnect failed");
  }
  *out = Summarise(samples);
}

void BM_ControllerConnectCode(benchmark::State& state) { RunController(state, g_plain, &g_ours); }
void BM_ControllerConnectCodeWithServices(benchmark::State& state) {
  RunController(state, g_with_services, &g_services);
}

void BM_OrrinConnect(benchmark::State& state) {
  std::vector<double> samples;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!g_orrin->Connect("127.0.0.1", 7382) || g_anchor_listener->Next() != 0) {
      return state.SkipWithError("connect failed");
    }
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    samples.push_back(us);
    state.SetIterationTime(us / 1e6);
    g_orrin->Disconnect();
    if (g_anchor_listener->Next() != 1000) return state.SkipWithError("disconnect failed");
  }
  g_anchor = Summarise(samples);
}

BENCHMARK(BM_ControllerConnectCode)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrrinConnect)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControllerConnectCodeWithServices)
    ->Iterations(kRounds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Settings, logs and analytics stay in a private folder; analytics and
  // cloud lookups go to a closed loopback port.
  char dir[] = "/tmp/app-connect-bench-XXXXXX";
  if (::mkdtemp(dir) == nullptr) return 1;
  const std::string root = dir;
  for (const char* sub : {"/tmp", "/log"}) ::mkdir((root + sub).c_str(), 0700);
  for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) ::setenv(name, dir, 1);
  ::setenv("TMPDIR", (root + "/tmp").c_str(), 1);
  ::setenv("KVLOG_FILE_DIR", (root + "/log").c_str(), 1);
  ::setenv("KVLOG_SINKS", "file", 1);
  ::setenv("KVLOG_LEVEL", "info", 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("no_proxy", "*", 1);
  ::setenv("NO_PROXY", "*", 1);
  ::unsetenv("DISPLAY");

  QApplication app(argc, argv);
  utils::InitCppMeteType();
  event::GetEventReportConfig().strategy_origin = "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort());
  EventReport::Instance();  // on the main thread, before the pool reports
  vexa::v1::Config::SetBindIp("127.0.0.1");

  testpeer::ReceiverConfig config;
  config.port_range = {7382, 7382};
  config.policy = "verification_code";
  config.verification_code = kSafeCode;
  config.safe_mode_code_key = true;
  testpeer::TestReceiver receiver(config);
  if (!receiver.Start() || receiver.Port() != 7382) {
    std::fprintf(stderr, "the receiver could not listen on 127.0.0.1:7382\n");
    return 1;
  }

  g_plain = new Controller("bench-client", 0x1000000000);
  g_with_services = new Controller("bench-client-services", 0x1000000000);
  g_with_services->InitService();
  for (Controller* controller : {g_plain, g_with_services}) {
    QObject::connect(controller, &Controller::RequestSafeCode, controller,
                     [controller] { controller->CheckSafeModeCode(kSafeCode); });
  }
  g_anchor_listener = std::make_shared<AnchorListener>();
  g_orrin = new kvs::Orrin("bench-anchor", 0);
  g_orrin->SetListener(g_anchor_listener);
  g_orrin->EnableDriverAutoInstall(false);
  g_orrin->SetSafeModeEnabled(true);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("Controller::Connect(code): median %.1f ms, p99 %.1f ms\n", g_ours.median_us / 1000,
              g_ours.p99_us / 1000);
  std::printf("Orrin::Connect(ip, port):  median %.1f ms, p99 %.1f ms\n", g_anchor.median_us / 1000,
              g_anchor.p99_us / 1000);
  std::printf("Controller::Connect(code), services initialised: median %.1f ms, p99 %.1f ms (no target)\n",
              g_services.median_us / 1000, g_services.p99_us / 1000);
  if (g_ours.median_us > 0 && g_anchor.median_us > 0) {
    std::printf("ratio ((median ours - 50 ms probe pause) / median anchor) = %.2f (target at most 1.5)\n",
                (g_ours.median_us - kProbePauseUs) / g_anchor.median_us);
  }
  std::fflush(stdout);
  // Both SDK objects and the controller's pool still run: leave without
  // tearing them down.
  std::_Exit(0);
}
