// Program start: CorvaneClient spawned with fresh folders until its main
// window is mapped, beside a minimal Qt Widgets program showing one window
// (app_start_anchor) timed the same way, on the rig's Xvfb. The time runs from
// just before the spawn to the MapNotify seen on the root (SubstructureNotify)
// for a top-level window whose _NET_WM_PID is the child's pid. Each child then
// gets SIGTERM (SIGKILL after a bound) and is reaped by its pid.
// One untimed warm-up start of each, then kRuns starts of each, alternating
// (and alternating which goes first); medians; the ratio is anchor/ours.
// The process first enters a network namespace of its own (only lo and one
// dummy link), so the program's web-open port 7432 and its cloud requests stay
// inside it; Xvfb is started there too.
// APP_START_BENCH_KEEP=1 keeps every run's folders (logs in <run>/log) and
// prints them; KVLOG_LEVEL is passed on to both programs when set.
#include "x11rig/xvfb_environment.h"
// clang-format off
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_ratio.h"
#include "bench_xvfb.h"
#include "testsupport/network_namespace.h"
#include "testsupport/program_folders.h"
// clang-format on

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 10;
constexpr auto kMapLimit = std::chrono::seconds(60);
constexpr auto kTermLimit = std::chrono::seconds(10);
constexpr double kTargetRatio = 0.33;

struct Program {
  const char* label;
  std::string path;
  std::vector<double> ms;  // timed runs
};

Program g_ours{"ours", APP_START_CLIENT, {}};
Program g_anchor{"anchor", APP_START_ANCHOR, {}};
std::string g_error;
bool g_measured = false;

using benchratio::LoadAverage;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }  // a window may go before it is read

// The folders of one start: home, runtime (0700), data, config, cache, tmp and
// log under one fresh directory.
class Folders {
 public:
  Folders() {
    std::string pattern = (fs::temp_directory_path() / "app-start-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    root_ = pattern;
    testsupport::MakeProgramFolders(root_);
  }
  ~Folders() {
    if (root_.empty()) return;
    if (std::getenv("APP_START_BENCH_KEEP")) {
      std::printf("  folders kept: %s\n", root_.c_str());
      return;
    }
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  Folders(const Folders&) = delete;
  Folders& operator=(const Folders&) = delete;

  bool ok() const { return !root_.empty(); }
  std::string Path(const std::string& sub) const { return root_ + "/" + sub; }

  // The same environment for both programs.
  std::vector<std::string> Environment(const std::string& display) const {
    std::map<std::string, std::string> env = testsupport::ProgramFolderEnvironment(root_);
    env["DISPLAY"] = display;
    env["QT_QPA_PLATFORM"] = "xcb";
    env["CORVANE_QT_LANG_NAME"] = "en";
    // No session bus: an unset address would let libdbus try to launch one.
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + Path("run") + "/no-bus";
    if (const char* level = std::getenv("KVLOG_LEVEL")) env["KVLOG_LEVEL"] = level;
    std::vector<std::string> entries;
    for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
    return entries;
  }

 private:
  std::string root_;
};

// Watches the root for mapped top-level windows.
class MapWatcher {
 public:
  bool Open(const std::string& display) {
    display_ = XOpenDisplay(display.c_str());
    if (!display_) return false;
    XSetErrorHandler(IgnoreXErrors);
    pid_atom_ = XInternAtom(display_, "_NET_WM_PID", False);
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
    return true;
  }
  ~MapWatcher() {
    if (display_) XCloseDisplay(display_);
  }

  // Drops the events of earlier runs.
  void Drain() {
    XSync(display_, False);
    XEvent event;
    while (XPending(display_)) XNextEvent(display_, &event);
  }

  // The time the first top-level window of `pid` was mapped; nullopt when the
  // child ended first (reaped, *status set) or after kMapLimit.
  std::optional<Clock::time_point> WaitForMap(pid_t pid, bool* reaped, std::string* window) {
    const auto deadline = Clock::now() + kMapLimit;
    while (Clock::now() < deadline) {
      while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type != MapNotify || event.xmap.override_redirect) continue;
        const auto seen = Clock::now();
        if (WindowPid(event.xmap.window) != pid) continue;
        *window = Describe(event.xmap.window);
        return seen;
      }
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        *reaped = true;
        return std::nullopt;
      }
      pollfd p{ConnectionNumber(display_), POLLIN, 0};
      ::poll(&p, 1, 50);
    }
    return std::nullopt;
  }

 private:
  long WindowPid(Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display_, window, pid_atom_, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && type == XA_CARDINAL && format == 32 && count == 1) {
      pid = *reinterpret_cast<long*>(data);
    }
    if (data) XFree(data);
    return pid;
  }

  std::string Describe(Window window) {
    XWindowAttributes attributes{};
    std::string text;
    if (XGetWindowAttributes(display_, window, &attributes)) {
      text = std::to_string(attributes.width) + "x" + std::to_string(attributes.height);
    }
    char* name = nullptr;
    if (XFetchName(display_, window, &name) && name) {
      text += std::string(" \"") + name + "\"";
      XFree(name);
    }
    return text;
  }

  Display* display_ = nullptr;
  Atom pid_atom_ = None;
};

pid_t Spawn(const std::string& program, const Folders& folders, const std::string& display) {
  std::vector<std::string> entries = folders.Environment(display);
  std::vector<char*> envp;
  for (auto& e : entries) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string arg0 = program;
  char* argv[] = {arg0.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string out = folders.Path("out.txt");
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : 0;
}

// SIGTERM, then SIGKILL when it has not ended within kTermLimit; reaps it.
void End(pid_t pid) {
  ::kill(pid, SIGTERM);
  const auto deadline = Clock::now() + kTermLimit;
  while (Clock::now() < deadline) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::printf("  pid %d ignored SIGTERM for %lld s: SIGKILL\n", int(pid),
              static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(kTermLimit).count()));
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

// One start to the map; the time in ms, or nullopt with g_error set.
std::optional<double> StartOnce(Program& program, MapWatcher& watcher, const std::string& display) {
  Folders folders;
  if (!folders.ok()) {
    g_error = "cannot make the run's folders";
    return std::nullopt;
  }
  watcher.Drain();
  const auto start = Clock::now();
  const pid_t pid = Spawn(program.path, folders, display);
  if (pid <= 0) {
    g_error = "cannot spawn " + program.path;
    return std::nullopt;
  }
  bool reaped = false;
  std::string window;
  const auto mapped = watcher.WaitForMap(pid, &reaped, &window);
  if (!reaped) End(pid);
  if (!mapped) {
    g_error = program.path + (reaped ? " ended before it mapped a window" : " mapped no window in time") +
              " (output in " + folders.Path("out.txt") + ", set APP_START_BENCH_KEEP=1 to keep it)";
    return std::nullopt;
  }
  const double ms = std::chrono::duration<double, std::milli>(*mapped - start).count();
  std::printf("  %-6s %8.1f ms  window %s\n", program.label, ms, window.c_str());
  return ms;
}

bool Measure() {
  if (g_measured) return g_error.empty();
  g_measured = true;
  const auto* xvfb = x11rig::XvfbEnvironment::Instance();
  if (!xvfb) {
    g_error = "no Xvfb";
    return false;
  }
  MapWatcher watcher;
  if (!watcher.Open(xvfb->display())) {
    g_error = "cannot open " + xvfb->display();
    return false;
  }
  std::printf("warm-up (not counted)\n");
  for (Program* p : {&g_ours, &g_anchor}) {
    if (!StartOnce(*p, watcher, xvfb->display())) return false;
  }
  for (int run = 0; run < kRuns; ++run) {
    std::printf("run %d\n", run + 1);
    Program* order[2] = {&g_ours, &g_anchor};
    if (run % 2) std::swap(order[0], order[1]);
    for (Program* p : order) {
      const auto ms = StartOnce(*p, watcher, xvfb->display());
      if (!ms) return false;
      p->ms.push_back(*ms);
    }
  }
  return true;
}

void Report(benchmark::State& state, const Program& program) {
  if (!Measure()) {
    state.SkipWithError(g_error.c_str());
    return;
  }
  const double median = Median(program.ms);
  for (auto _ : state) state.SetIterationTime(median / 1000.0);
  state.counters["median_ms"] = median;
  state.counters["min_ms"] = *std::min_element(program.ms.begin(), program.ms.end());
  state.counters["max_ms"] = *std::max_element(program.ms.begin(), program.ms.end());
}

void BM_CorvaneClientStartToMap(benchmark::State& state) { Report(state, g_ours); }
void BM_QtWidgetAnchorStartToMap(benchmark::State& state) { Report(state, g_anchor); }

BENCHMARK(BM_CorvaneClientStartToMap)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtWidgetAnchorStartToMap)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const std::string reason = testsupport::EnterNetworkNamespace("kvb0");
  if (reason.empty()) {
    std::printf("network namespace: own (lo and one dummy link)\n");
  } else {
    std::printf("network namespace: none (%s); the program binds port 7432 on this host, which must be free\n",
                reason.c_str());
  }
  x11rig::XvfbEnvironment xvfb;
  if (!benchutil::StartXvfb(xvfb)) return 1;
  const std::string load_before = LoadAverage();
  const int rc = benchratio::RunWithRatios(argc, argv,
                                           {{"BM_CorvaneClientStartToMap/iterations:1/manual_time",
                                             "BM_QtWidgetAnchorStartToMap/iterations:1/manual_time"}});
  if (!g_ours.ms.empty() && !g_anchor.ms.empty()) {
    const double ours = Median(g_ours.ms);
    const double anchor = Median(g_anchor.ms);
    const double ratio = anchor / ours;
    std::printf(
        "start to map, median of %d: ours %.1f ms, anchor %.1f ms, ratio anchor/ours %.3f "
        "(target >= %.2f, ours at most 3 x the anchor): %s\n",
        kRuns, ours, anchor, ratio, kTargetRatio, ratio >= kTargetRatio ? "met" : "missed");
  } else if (!g_error.empty()) {
    std::printf("no figures: %s\n", g_error.c_str());
  }
  std::printf("load average: before %s, after %s\n", load_before.c_str(), LoadAverage().c_str());
  xvfb.TearDown();
  return rc;
}
