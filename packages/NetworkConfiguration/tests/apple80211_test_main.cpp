// The framework is bound when the library loads, so this binary runs itself
// again with the stand-in framework's path set unless a path is set already
// (the binding cases start children with a path of their own).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (!std::getenv("NETWORK_CONFIGURATION_APPLE80211_PATH")) {
    ::setenv("NETWORK_CONFIGURATION_APPLE80211_PATH", APPLE80211_STAND_IN, 1);
    ::execv("/proc/self/exe", argv);
    std::perror("execv");
    return 1;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
