#include "desktop_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "atspi_tree.h"
#include "testsupport/network_namespace.h"
#include "testsupport/wait.h"

extern char** environ;

namespace e2e {

namespace {

DesktopSessionEnvironment* g_instance = nullptr;
constexpr const char* kLauncher = "/usr/libexec/at-spi-bus-launcher";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

SpawnedChild::SpawnedChild(const std::vector<std::string>& argv, const std::map<std::string, std::string>& extra_env,
                           const std::string& output_file) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const size_t eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [name, value] : extra_env) env[name] = value;
  std::vector<std::string> entries;
  for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& e : entries) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> words = argv;
  std::vector<char*> args;
  for (auto& w : words) args.push_back(w.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output_file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, words[0].c_str(), &actions, nullptr, args.data(), envp.data()) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
}

SpawnedChild::~SpawnedChild() { Stop(); }

bool SpawnedChild::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

void SpawnedChild::Stop() {
  if (!Running()) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  const bool ended = testsupport::WaitFor([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; },
                                          std::chrono::seconds(5));
  if (!ended) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
  }
  pid_ = -1;
}

DesktopSessionEnvironment* DesktopSessionEnvironment::Instance() { return g_instance; }

void DesktopSessionEnvironment::SetUp() {
  g_instance = this;
  for (const char* program : {"dbus-daemon", kLauncher}) {
    if (testsupport::Shell(std::string("command -v ") + program).rfind("ERR", 0) == 0) {
      failure_ = std::string(program) + " is not installed";
      return;
    }
  }
  dir_ = std::make_unique<testsupport::TempDir>("e2e-session");
  const std::string run = dir_->path() + "/run";
  std::filesystem::create_directories(run);
  ::chmod(run.c_str(), 0700);
  const std::string socket = dir_->path() + "/bus";
  bus_address_ = "unix:path=" + socket;
  // A session bus as "--session" makes it, without service activation: an
  // activated launcher would race the one started here, with no pid kept.
  const std::string config = dir_->path() + "/session.conf";
  std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig><type>session</type><listen>"
                        << bus_address_
                        << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                           "<allow own=\"*\"/></policy></busconfig>\n";
  bus_ = std::make_unique<SpawnedChild>(
      std::vector<std::string>{"dbus-daemon", "--config-file=" + config, "--nofork", "--nopidfile", "--print-address"},
      std::map<std::string, std::string>{}, dir_->path() + "/bus.txt");
  if (!testsupport::WaitFor([&] { return std::filesystem::exists(socket) || !bus_->Running(); },
                            std::chrono::seconds(30)) ||
      !bus_->Running()) {
    failure_ = "the session bus did not start: " + Output();
    return;
  }
  // The test process reads the tree through this bus, as the program's
  // accessibility bridge finds it.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", bus_address_.c_str(), 1);
  launcher_ = std::make_unique<SpawnedChild>(
      std::vector<std::string>{kLauncher, "--launch-immediately", "--a11y=1"},
      std::map<std::string, std::string>{{"XDG_RUNTIME_DIR", run}, {"DBUS_SESSION_BUS_ADDRESS", bus_address_}},
      dir_->path() + "/launcher.txt");
  // The launcher owns its name once it is ready (asked without activating).
  const std::string ask =
      "dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
      "org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus";
  std::string answer;
  const bool up = testsupport::WaitFor(
      [&] {
        answer = testsupport::Shell(ask);
        return answer.find("boolean true") != std::string::npos || !launcher_->Running();
      },
      std::chrono::seconds(30));
  if (!up || !launcher_->Running()) {
    failure_ = "the accessibility bus launcher did not start: " + answer + Output();
    return;
  }
  if (!AccessibleTree::Init()) failure_ = "libatspi cannot reach the accessibility bus";
}

void DesktopSessionEnvironment::TearDown() {
  if (launcher_) launcher_->Stop();
  if (bus_) bus_->Stop();
}

std::string DesktopSessionEnvironment::Output() const {
  if (!dir_) return {};
  return "bus: " + ReadFile(dir_->path() + "/bus.txt") + "launcher: " + ReadFile(dir_->path() + "/launcher.txt");
}

}  // namespace e2e
