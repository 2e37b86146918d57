#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "AudioSource/config.h"

namespace {

TEST(Config, DefaultsAndOneInstanceAcrossThreads) {
  EXPECT_EQ(audiosource::Config::GetNetworkRecorderUsage(), "");
  EXPECT_EQ(audiosource::Config::GetNetworkRecorderEndpoint(), (std::pair<std::string, uint16_t>{"", 0}));
  EXPECT_FALSE(audiosource::Config::GetNetworkRecorderEnabled());
  std::vector<audiosource::Config*> seen(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&, i] { seen[i] = &audiosource::Config::GetInstance(); });
  }
  for (auto& t : threads) t.join();
  for (auto* p : seen) EXPECT_EQ(p, &audiosource::Config::GetInstance());
}

}  // namespace
