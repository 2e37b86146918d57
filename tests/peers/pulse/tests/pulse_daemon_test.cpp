#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "pulse_daemon/pulse_daemon.h"

namespace {

auto* const kPulse = ::testing::AddGlobalTestEnvironment(new pulsetest::PulseDaemonEnvironment);

TEST(PulseDaemon, OnlyItsSocketAndTheNullSinkAsDefault) {
  PULSE_TEST_REQUIRE_DAEMON();
  auto* env = pulsetest::PulseDaemonEnvironment::Instance();
  EXPECT_EQ(kill(env->pid(), 0), 0);
  EXPECT_NE(std::getenv("PULSE_SERVER"), nullptr);
  const std::string modules = pulsetest::Pactl({"list", "short", "modules"});
  EXPECT_NE(modules.find("module-null-sink"), std::string::npos) << modules;
  EXPECT_NE(modules.find("module-native-protocol-unix"), std::string::npos) << modules;
  EXPECT_EQ(modules.find("protocol-tcp"), std::string::npos) << modules;
  EXPECT_EQ(std::count(modules.begin(), modules.end(), '\n'), 2) << modules;
  EXPECT_EQ(pulsetest::Pactl({"get-default-sink"}), std::string(pulsetest::kSinkName) + "\n");
  const std::string sinks = pulsetest::Pactl({"list", "short", "sinks"});
  EXPECT_NE(sinks.find("float32le 2ch 48000Hz"), std::string::npos) << sinks;
}

TEST(PulseDaemon, PlaysAToneFromAChild) {
  PULSE_TEST_REQUIRE_DAEMON();
  auto tone = pulsetest::PlayTone(1000, "kv-fixture-tone");
  pulsetest::SinkInputPlace place;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end && place.index < 0) {
    place = pulsetest::FindSinkInput("kv-fixture-tone");
    if (place.index < 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_GE(place.index, 0);
  EXPECT_EQ(place.sink, pulsetest::kSinkName);
  EXPECT_TRUE(tone->Running());
}

}  // namespace
