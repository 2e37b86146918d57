// A private Xvfb for one test binary. Register it once per binary:
//   static auto* const kXvfb = ::testing::AddGlobalTestEnvironment(new x11rig::XvfbEnvironment);
// SetUp starts Xvfb with -displayfd (a free display number), points DISPLAY
// at it, makes two 1920x1080 RandR monitors side by side (the left one
// primary) and paints the root kRootColor; TearDown stops Xvfb by its pid.
// Binaries without an X server register NoDisplayEnvironment instead, so an
// inherited DISPLAY is never used.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace x11rig {

constexpr uint32_t kRootColor = 0x204060;  // RGB
constexpr int kMonitorWidth = 1920;
constexpr int kMonitorHeight = 1080;
constexpr const char* kLeftMonitorName = "KV-LEFT";
constexpr const char* kRightMonitorName = "KV-RIGHT";

class XvfbEnvironment : public ::testing::Environment {
 public:
  // The size of the X screen; the two monitors take its left 3840x1080.
  explicit XvfbEnvironment(int screen_width = 3840, int screen_height = 1080)
      : screen_width_(screen_width), screen_height_(screen_height) {}
  void SetUp() override;
  void TearDown() override;
  // Starts a server as SetUp does, without making it the binary's: DISPLAY
  // and Instance() stay. Its owner ends it by pid(); TearDown is not for it.
  void Start();
  // Puts the output's mode and the two monitors back as SetUp made them,
  // after a test changed them.
  void RestoreDisplays();

  // The running environment of this binary, or null.
  static XvfbEnvironment* Instance();
  const std::string& display() const { return display_; }
  pid_t pid() const { return pid_; }

 private:
  int screen_width_;
  int screen_height_;
  pid_t pid_ = -1;
  std::string display_;
};

class NoDisplayEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
};

// The binary's one private Xvfb, registered by the first of its files that
// asks for it: files sharing a binary each ask, with the same screen size.
inline XvfbEnvironment* SharedXvfb(int screen_width = 3840, int screen_height = 1080) {
  static const std::pair<int, int> size{screen_width, screen_height};
  static auto* const env = static_cast<XvfbEnvironment*>(
      ::testing::AddGlobalTestEnvironment(new XvfbEnvironment(screen_width, screen_height)));
  if (size != std::make_pair(screen_width, screen_height)) {
    std::fprintf(stderr, "one binary asks for Xvfb screens of two sizes\n");
    std::abort();
  }
  return env;
}

}  // namespace x11rig
