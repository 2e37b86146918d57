// The client's establish flow against the test receiver over loopback.
#include <gtest/gtest.h>

#include "client_fixture.h"

namespace {

using establish_test::ClientFixture;
using nlohmann::json;

class EstablishE2eTest : public ClientFixture {};

TEST_F(EstablishE2eTest, DefaultRun) {
  testpeer::ReceiverConfig config;
  std::shared_ptr<testpeer::SimpleReceiverService> end;
  auto service = AddPairedService(config, &end);
  StartReceiver(config);
  EstablishOk();
  EXPECT_TRUE(HasSession("receiver-uuid"));
}

}  // namespace
