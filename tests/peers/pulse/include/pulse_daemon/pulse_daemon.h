// A private PulseAudio daemon for one test binary. Register it once:
//   static auto* const kPulse = ::testing::AddGlobalTestEnvironment(new pulsetest::PulseDaemonEnvironment);
// SetUp starts `pulseaudio` without any user or system script and without a
// network module: only a 48 kHz float stereo null sink (kSinkName, the
// default sink) and the native protocol on a Unix socket in a runtime
// directory of its own. It points PULSE_SERVER at that socket (and
// PULSE_COOKIE, PULSE_CLIENTCONFIG at its directory, so no client touches the
// user's files), and gives the program's PulseAudio connections a generous
// limit to connect. TearDown ends the daemon by its pid and removes the
// directory. When the daemon cannot start, every test of the binary is
// skipped with the reason; PULSE_TEST_REQUIRE_DAEMON() skips one test.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace pulsetest {

constexpr const char* kSinkName = "kv_test_sink";
constexpr int kRate = 48000;

class PulseDaemonEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;

  // The running environment of this binary, or null.
  static PulseDaemonEnvironment* Instance();
  bool available() const { return pid_ > 0; }
  // Why the daemon did not start (empty when it runs).
  const std::string& failure() const { return failure_; }
  // "unix:<socket>"
  const std::string& server() const { return server_; }
  pid_t pid() const { return pid_; }
  const std::string& directory() const { return dir_; }

 private:
  void Stop();
  pid_t pid_ = -1;
  std::string dir_;
  std::string server_;
  std::string failure_;
  std::chrono::milliseconds old_connect_limit_{};
};

// Skips the current test unless the daemon runs.
#define PULSE_TEST_REQUIRE_DAEMON()                                                                  \
  do {                                                                                             \
    auto* pulse_env_ = ::pulsetest::PulseDaemonEnvironment::Instance();                            \
    if (!pulse_env_ || !pulse_env_->available())                                                   \
      GTEST_SKIP() << "no private pulseaudio daemon: "                                             \
                   << (pulse_env_ ? pulse_env_->failure() : std::string("environment not registered")); \
  } while (0)

struct ToolResult {
  int exit_code = -1;  // -1 when it did not exit on its own
  std::string out;     // standard output
};

// Runs a command (argv[0] looked up in PATH) against the daemon and waits
// for it, at most `limit`; a command still running then is killed.
ToolResult RunTool(const std::vector<std::string>& argv,
                   std::chrono::milliseconds limit = std::chrono::seconds(10));
// `pactl <args>`'s standard output, empty on failure.
std::string Pactl(const std::vector<std::string>& args);

// A command running in the background, ended by its pid when destroyed.
class BackgroundTool {
 public:
  explicit BackgroundTool(const std::vector<std::string>& argv);
  ~BackgroundTool();
  BackgroundTool(const BackgroundTool&) = delete;
  BackgroundTool& operator=(const BackgroundTool&) = delete;
  pid_t pid() const { return pid_; }
  // False once it has exited.
  bool Running();

 private:
  pid_t pid_ = -1;
};

// Writes `seconds` of a full-scale/2 sine of `hz` as raw s16le 48 kHz stereo
// into the daemon's directory and returns the file's path.
std::string WriteToneFile(double hz, double seconds);

// `pacat` playing a tone file into the default sink; its stream carries the
// application name `name` (media.name and application.name).
std::unique_ptr<BackgroundTool> PlayTone(double hz, const std::string& name, double seconds = 30);

// The index of the first sink input whose `pactl list sink-inputs` block
// contains `text`, with the name of the sink it plays on; index -1 when none.
struct SinkInputPlace {
  long index = -1;
  std::string sink;
};
SinkInputPlace FindSinkInput(const std::string& text);

// `parecord` (a child, ended by its pid) recording `seconds` of the source as
// 48 kHz mono float; fewer samples when `limit` passes first.
std::vector<float> RecordSource(const std::string& source, double seconds,
                                std::chrono::milliseconds limit = std::chrono::seconds(20));

// The frequency of a tone from the median period between its rising zero
// crossings (found with a small hysteresis); 0 with fewer than three.
double ZeroCrossingHz(const std::vector<float>& samples, double rate);

// Lines of `pactl list short <kind>` whose second field is `name`.
int CountNamed(const std::string& kind, const std::string& name);

// The description `pactl list <kind>` gives the device called `name` (what a
// sound settings panel shows); empty when there is no such device.
std::string DescriptionOf(const std::string& kind, const std::string& name);

}  // namespace pulsetest
