// A GoogleTest fixture that runs one test receiver: the transport binds
// 127.0.0.1 with ephemeral ports, StartReceiver listens with a config, the
// receiver goes away at the end of the test (or with StopReceiver).
#pragma once

#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "receiver/test_receiver.h"
#include "vexa/base/config.h"

namespace testpeer {

class ReceiverFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    vexa::v1::Config::SetBindIp("127.0.0.1");
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
  }
  void TearDown() override { StopReceiver(); }

  // Fails the test when the receiver cannot listen.
  void StartReceiver(ReceiverConfig config = {}) {
    receiver_ = std::make_unique<TestReceiver>(std::move(config));
    ASSERT_TRUE(receiver_->Start());
    ASSERT_NE(receiver_->Port(), 0);
  }
  void StopReceiver() { receiver_.reset(); }

  std::unique_ptr<TestReceiver> receiver_;
};

}  // namespace testpeer
