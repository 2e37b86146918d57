// What a desktop session gives a program besides the X server: a private
// D-Bus session bus (dbus-daemon) and the AT-SPI bus launcher of at-spi2-core
// on it, both children of this process ended by their pids. Registered as a
// global environment after the Xvfb one; SetUp points DBUS_SESSION_BUS_ADDRESS
// at the bus and connects the accessibility tree reader.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/temp_dir.h"

namespace e2e {

// A program started with posix_spawn, its output appended to a file, ended
// by its pid (SIGTERM, then SIGKILL after a grace).
class SpawnedChild {
 public:
  SpawnedChild(const std::vector<std::string>& argv, const std::map<std::string, std::string>& extra_env,
               const std::string& output_file);
  ~SpawnedChild();
  SpawnedChild(const SpawnedChild&) = delete;
  SpawnedChild& operator=(const SpawnedChild&) = delete;

  pid_t pid() const { return pid_; }
  bool Running();
  void Stop();

 private:
  pid_t pid_ = -1;
};

class DesktopSessionEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;

  static DesktopSessionEnvironment* Instance();
  // Why the session could not be made; empty when it runs.
  const std::string& failure() const { return failure_; }
  const std::string& bus_address() const { return bus_address_; }
  // The children's output, for failure messages.
  std::string Output() const;

 private:
  std::string failure_;
  std::string bus_address_;
  std::unique_ptr<testsupport::TempDir> dir_;
  std::unique_ptr<SpawnedChild> bus_;
  std::unique_ptr<SpawnedChild> launcher_;
};

}  // namespace e2e
