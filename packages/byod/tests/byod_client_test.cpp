// The BYOD service's own operations, called directly on its executor's Core
// unit, without a panel.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "byod/client/byod_client.h"
#include "byod/client/version.h"
#include "testsupport/log_file.h"
#include "vexa/context/context.h"
#include "vexa/executor/executor.h"

namespace vexa {
namespace byod {
namespace client {
namespace {

using json = nlohmann::json;

size_t Count(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

class ByodClientDirect : public ::testing::Test {
 protected:
  template <typename F>
  auto OnCore(F&& f) {
    return executor_->Exec("test", std::forward<F>(f));
  }
  std::shared_ptr<vexa::v1::Executor> executor_ = std::make_shared<vexa::v1::Executor>("byod-client-test");
  std::shared_ptr<ByodClient> client_ = std::make_shared<ByodClient>(executor_);
};

TEST_F(ByodClientDirect, Identity) {
  EXPECT_EQ(client_->GetId(), "byod.client");
  EXPECT_EQ(client_->GetPartnerId(), "byod.server");
  EXPECT_EQ(client_->GetFeatures(),
            (std::vector<std::string>{"crypto", "device_session_message_pipe", "mic", "stream_split", "udc"}));
  EXPECT_TRUE(client_->GetConfigInfo().is_null());
  EXPECT_EQ(client_->GetVersionName(), "R.2.13.5-c0341c");
  EXPECT_EQ(GetVersionName(), "R.2.13.5-c0341c");
}

TEST_F(ByodClientDirect, WithoutAControlPipeSetupFailsAndCreatesAreRefused) {
  const std::string init = OnCore([&] { return client_->InitSession("s1", vexa::v1::Context()); });
  EXPECT_EQ(init, R"({"versionName":"R.2.13.5-c0341c"})");
  EXPECT_EQ(Count("create TcpCameraSinkPipeline"), 1u);
  EXPECT_EQ(Count("create TcpMicSinkPipeline"), 1u);
  EXPECT_FALSE(OnCore([&] { return client_->SetupSession("s1", "{}"); }));
  EXPECT_EQ(Count("create control pipe failed!"), 1u);
  EXPECT_FALSE(client_->CreateCameraSession(7));
  EXPECT_FALSE(client_->CreateMicSession(9));
  EXPECT_FALSE(OnCore([&] { return client_->SetupSession("s1", "not json"); }));
  EXPECT_EQ(Count("Illegal message not json: "), 1u);
  EXPECT_EQ(Count("create control pipe failed!"), 1u);
}

TEST_F(ByodClientDirect, ASecondInitSessionReplacesTheFirst) {
  OnCore([&] { client_->InitSession("s1", vexa::v1::Context()); });
  OnCore([&] { client_->InitSession("s2", vexa::v1::Context()); });
  EXPECT_FALSE(OnCore([&] { return client_->SetupSession("s1", R"({"a":1})"); }));
  EXPECT_EQ(Count(R"(No session s1 found, context: {"a":1})"), 1u);
  OnCore([&] { client_->Disconnect("s9"); });
  EXPECT_EQ(Count("No session s9 found"), 1u);
  // "s2" is still held: its set-up reaches the client session.
  EXPECT_FALSE(OnCore([&] { return client_->SetupSession("s2", "{}"); }));
  EXPECT_EQ(Count("create control pipe failed!"), 1u);
  const size_t closes = Count("] Close");
  OnCore([&] { client_->Disconnect("s2"); });
  EXPECT_EQ(Count("] Close"), closes + 1);
  EXPECT_EQ(Count("No session s2 found"), 0u);
}

TEST_F(ByodClientDirect, ShutdownWithoutSessionAndListWithoutSession) {
  EXPECT_TRUE(client_->GetDeviceList().empty());
  EXPECT_EQ(Count("No session found"), 1u);
  // Other threads of the process log too: count only the shutdown lines.
  const size_t before = Count("] shutdown");
  OnCore([&] { client_->Shutdown(); });
  EXPECT_EQ(Count("] shutdown"), before + 2);
}

TEST_F(ByodClientDirect, ClientCallsFromTheCoreThreadRunInline) {
  OnCore([&] {
    client_->InitSession("s1", vexa::v1::Context());
    EXPECT_TRUE(client_->GetDeviceList().empty());
    EXPECT_FALSE(client_->CreateCameraSession(3));
  });
  EXPECT_EQ(Count("device id not found, or type error"), 1u);
}

}  // namespace
}  // namespace client
}  // namespace byod
}  // namespace vexa
