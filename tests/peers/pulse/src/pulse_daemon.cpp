#include "pulse_daemon/pulse_daemon.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/audio/pulse_connection.h"

namespace pulsetest {

namespace {

PulseDaemonEnvironment* g_instance = nullptr;

using Clock = std::chrono::steady_clock;

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
  return bool(f);
}

// Ends a child by its pid: TERM, then KILL after `grace`.
void EndChild(pid_t pid, std::chrono::milliseconds grace = std::chrono::seconds(5)) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  const auto end = Clock::now() + grace;
  while (Clock::now() < end) {
    pid_t r = waitpid(pid, nullptr, WNOHANG);
    if (r == pid || r < 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// fork + execvp; the child dies with the test process, stdout goes to
// out_fd (or /dev/null), stderr to /dev/null.
pid_t Spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& set_env,
            const std::vector<std::string>& unset_env, int out_fd) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(1);
  int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, 0);
    dup2(out_fd >= 0 ? out_fd : null, 1);
    dup2(null, 2);
  }
  for (const auto& name : unset_env) unsetenv(name.c_str());
  for (const auto& [name, value] : set_env) setenv(name.c_str(), value.c_str(), 1);
  execvp(args[0], args.data());
  _exit(127);
}

bool SocketAnswers(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
  close(fd);
  return ok;
}

std::map<std::string, std::string> ToolEnv() { return {{"LC_ALL", "C"}}; }

}  // namespace

PulseDaemonEnvironment* PulseDaemonEnvironment::Instance() { return g_instance; }

void PulseDaemonEnvironment::SetUp() {
  g_instance = this;
  char tmpl[] = "/tmp/kv-pulse-XXXXXX";
  if (!mkdtemp(tmpl)) {
    failure_ = "cannot make a temporary directory";
    GTEST_SKIP() << failure_;
  }
  dir_ = tmpl;
  const std::string run = dir_ + "/run";
  mkdir(run.c_str(), 0700);
  mkdir((dir_ + "/state").c_str(), 0700);
  const std::string socket_path = run + "/native";
  // The socket comes last: once it answers, the sink exists.
  const std::string script = dir_ + "/daemon.pa";
  WriteFile(script, std::string("load-module module-null-sink sink_name=") + kSinkName +
                        " rate=48000 channels=2 format=float32le sink_properties=device.description=KvTestSink\n"
                        "set-default-sink " +
                        kSinkName + "\nload-module module-native-protocol-unix auth-anonymous=1 socket=" +
                        socket_path + "\n");
  WriteFile(dir_ + "/client.conf", "autospawn = no\n");

  std::string log = dir_ + "/daemon.log";
  if (const char* d = std::getenv("KVLOG_FILE_DIR")) log = std::string(d) + "/pulseaudio-" + std::to_string(getpid()) + ".log";
  std::vector<std::string> argv{"pulseaudio", "-n", "-F", script, "--daemonize=no", "--system=false",
                                "--exit-idle-time=-1", "--disable-shm", "--use-pid-file=false",
                                "--high-priority=no", "--realtime=no", "--log-target=file:" + log};
  // No user configuration, no session bus, no display: only this directory.
  std::map<std::string, std::string> env{{"HOME", dir_},
                                         {"XDG_RUNTIME_DIR", run},
                                         {"XDG_CONFIG_HOME", dir_ + "/config"},
                                         {"PULSE_RUNTIME_PATH", run},
                                         {"PULSE_STATE_PATH", dir_ + "/state"},
                                         {"PULSE_CONFIG_PATH", dir_ + "/config"},
                                         {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}};
  pid_t pid = Spawn(argv, env, {"DISPLAY", "WAYLAND_DISPLAY", "PULSE_SERVER", "DBUS_SYSTEM_BUS_ADDRESS"}, -1);
  if (pid < 0) {
    failure_ = "fork failed";
    GTEST_SKIP() << failure_;
  }
  server_ = "unix:" + socket_path;
  setenv("PULSE_SERVER", server_.c_str(), 1);
  setenv("PULSE_COOKIE", (dir_ + "/cookie").c_str(), 1);
  setenv("PULSE_CLIENTCONFIG", (dir_ + "/client.conf").c_str(), 1);
  const auto end = Clock::now() + std::chrono::seconds(20);
  bool up = false;
  while (Clock::now() < end) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      failure_ = WIFEXITED(status) && WEXITSTATUS(status) == 127
                     ? "pulseaudio is not installed (package pulseaudio)"
                     : "pulseaudio exited at start (see " + log + ")";
      break;
    }
    // Listening is not serving yet: a client's request must be answered.
    if (SocketAnswers(socket_path)) {
      const int code = RunTool({"pactl", "info"}, std::chrono::seconds(5)).exit_code;
      if (code == 0) {
        up = true;
        break;
      }
      if (code == 127) {
        EndChild(pid);
        pid = -1;
        failure_ = "pactl is not installed (package pulseaudio-utils)";
        break;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!up) {
    if (pid > 0) {
      EndChild(pid);
      failure_ = "pulseaudio did not answer within 20 s (see " + log + ")";
    }
    unsetenv("PULSE_SERVER");
    std::filesystem::remove_all(dir_);
    GTEST_SKIP() << failure_;
  }
  pid_ = pid;
  // This daemon runs: on a loaded machine it may still answer a new client
  // later than the program's default limit.
  old_connect_limit_ = platform::PulseConnection::SetDefaultLimit(std::chrono::seconds(20));
}

void PulseDaemonEnvironment::Stop() {
  if (pid_ > 0) EndChild(pid_);
  pid_ = -1;
}

void PulseDaemonEnvironment::TearDown() {
  if (pid_ > 0) platform::PulseConnection::SetDefaultLimit(old_connect_limit_);
  Stop();
  unsetenv("PULSE_SERVER");
  if (!dir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  g_instance = nullptr;
}

ToolResult RunTool(const std::vector<std::string>& argv, std::chrono::milliseconds limit) {
  ToolResult result;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return result;
  pid_t pid = Spawn(argv, ToolEnv(), {}, fds[1]);
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return result;
  }
  const auto end = Clock::now() + limit;
  while (true) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(std::min<long>(left, 200))) <= 0) continue;
    char buf[4096];
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    result.out.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  while (Clock::now() < end + std::chrono::seconds(1)) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return result;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EndChild(pid, std::chrono::milliseconds(200));
  std::string line;
  for (const auto& a : argv) line += (line.empty() ? "" : " ") + a;
  std::fprintf(stderr, "%s: still running after %lld ms, killed\n", line.c_str(),
               static_cast<long long>(limit.count()));
  return result;
}

std::string Pactl(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"pactl"};
  argv.insert(argv.end(), args.begin(), args.end());
  auto r = RunTool(argv);
  return r.exit_code == 0 ? r.out : std::string();
}

BackgroundTool::BackgroundTool(const std::vector<std::string>& argv) { pid_ = Spawn(argv, ToolEnv(), {}, -1); }

BackgroundTool::~BackgroundTool() { EndChild(pid_, std::chrono::seconds(2)); }

bool BackgroundTool::Running() {
  if (pid_ <= 0) return false;
  if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

std::string WriteToneFile(double hz, double seconds) {
  auto* env = PulseDaemonEnvironment::Instance();
  const std::string dir = env && !env->directory().empty() ? env->directory() : "/tmp";
  // A new file each time: a player still reading an older one keeps it whole.
  static std::atomic<int> serial{0};
  std::string path = dir + "/tone-" + std::to_string(static_cast<int>(hz)) + "-" + std::to_string(getpid()) + "-" +
                     std::to_string(serial.fetch_add(1)) + ".raw";
  const size_t frames = static_cast<size_t>(seconds * kRate);
  std::vector<int16_t> samples(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    auto v = static_cast<int16_t>(16000.0 * std::sin(2 * M_PI * hz * double(i) / kRate));
    samples[2 * i] = v;
    samples[2 * i + 1] = v;
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * sizeof(int16_t)));
  return path;
}

std::unique_ptr<BackgroundTool> PlayTone(double hz, const std::string& name, double seconds) {
  std::string file = WriteToneFile(hz, seconds);
  return std::make_unique<BackgroundTool>(std::vector<std::string>{
      "pacat", "--playback", "--raw", "--format=s16le", "--rate=48000", "--channels=2",
      "--client-name=" + name, "--stream-name=" + name, "--latency-msec=20", file});
}

SinkInputPlace FindSinkInput(const std::string& text) {
  SinkInputPlace place;
  std::map<std::string, std::string> sink_names;
  std::istringstream sinks(Pactl({"list", "short", "sinks"}));
  for (std::string line; std::getline(sinks, line);) {
    std::istringstream fields(line);
    std::string index, name;
    if (fields >> index >> name) sink_names[index] = name;
  }
  const std::string all = Pactl({"list", "sink-inputs"});
  size_t start = 0;
  while ((start = all.find("Sink Input #", start)) != std::string::npos) {
    size_t next = all.find("Sink Input #", start + 1);
    std::string block = all.substr(start, next == std::string::npos ? std::string::npos : next - start);
    start = next == std::string::npos ? all.size() : next;
    if (block.find(text) == std::string::npos) continue;
    place.index = std::strtol(block.c_str() + std::strlen("Sink Input #"), nullptr, 10);
    size_t s = block.find("\tSink: ");
    if (s != std::string::npos) {
      std::string idx = block.substr(s + 7, block.find('\n', s) - s - 7);
      place.sink = sink_names.count(idx) ? sink_names[idx] : idx;
    }
    return place;
  }
  return place;
}

std::vector<float> RecordSource(const std::string& source, double seconds, std::chrono::milliseconds limit) {
  static std::atomic<int> serial{0};
  auto* env = PulseDaemonEnvironment::Instance();
  const std::string dir = env && !env->directory().empty() ? env->directory() : "/tmp";
  const std::string file = dir + "/record-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".raw";
  const auto want = static_cast<std::uintmax_t>(seconds * kRate) * sizeof(float);
  {
    BackgroundTool record({"parecord", "--raw", "--format=float32le", "--rate=48000", "--channels=1",
                           "--latency-msec=20", "-d", source, file});
    const auto end = std::chrono::steady_clock::now() + limit;
    std::error_code ec;
    while (std::chrono::steady_clock::now() < end && record.Running()) {
      if (std::filesystem::file_size(file, ec) >= want && !ec) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  const size_t count = std::min<size_t>(bytes.size() / sizeof(float), want / sizeof(float));
  std::vector<float> out(count);
  if (count) std::memcpy(out.data(), bytes.data(), count * sizeof(float));
  return out;
}

double ZeroCrossingHz(const std::vector<float>& samples, double rate) {
  float peak = 0;
  for (float v : samples) peak = std::max(peak, std::fabs(v));
  const float band = peak / 10;
  // Rising zero crossings, placed between samples by interpolation.
  std::vector<double> at;
  bool armed = false;
  for (size_t i = 1; i < samples.size(); ++i) {
    if (samples[i] < -band) armed = true;
    if (!armed || samples[i] <= band) continue;
    armed = false;
    size_t j = i;
    while (j > 0 && samples[j - 1] > 0) --j;
    if (j == 0) continue;
    const double a = samples[j - 1], b = samples[j];
    at.push_back(double(j - 1) + a / (a - b));
  }
  if (at.size() < 3) return 0;
  // The median period: a gap or a glitch in the stream moves a few only.
  std::vector<double> periods;
  for (size_t k = 1; k < at.size(); ++k) periods.push_back(at[k] - at[k - 1]);
  std::nth_element(periods.begin(), periods.begin() + long(periods.size() / 2), periods.end());
  const double period = periods[periods.size() / 2];
  return period > 0 ? rate / period : 0;
}

int CountNamed(const std::string& kind, const std::string& name) {
  std::istringstream lines(Pactl({"list", "short", kind}));
  int n = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string index, field;
    fields >> index >> field;
    n += field == name;
  }
  return n;
}

std::string DescriptionOf(const std::string& kind, const std::string& name) {
  std::istringstream lines(Pactl({"list", kind}));
  bool in_device = false;
  for (std::string line; std::getline(lines, line);) {
    const size_t text = line.find_first_not_of(" \t");
    if (text == std::string::npos) continue;
    const std::string field = line.substr(text);
    // Each device's block starts unindented ("Sink #3").
    if (text == 0) in_device = false;
    if (field == "Name: " + name) in_device = true;
    if (in_device && field.rfind("Description: ", 0) == 0) return field.substr(std::strlen("Description: "));
  }
  return std::string();
}

}  // namespace pulsetest
