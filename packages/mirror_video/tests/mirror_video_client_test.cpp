// The mirror-video client's service face, switches and per-session tables,
// driven with hand-made sub-session contexts and a recording pipeline factory.
#include <pthread.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fake_video_source.h"
#include "mirror_video/client/mirror_video_client.h"
#include "recording_pipeline_factory.h"
#include "mirror_video/data/capability_json.h"
#include "testsupport/log_file.h"
#include "testsupport/wait.h"
#include "vexa/context/context_impl.h"
#include "vexa/executor/executor.h"

namespace {

using json = nlohmann::json;
using vexa::video::MirrorVideoClient;

size_t ClientLogCount(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

vexa::v1::Context MakeContext(std::vector<std::string> features, const std::string& local_ip = "127.0.0.1",
                              json remote = json{{"tcpFirst", false}, {"tcpEnabled", true}}) {
  auto impl = std::make_shared<vexa::ContextImpl>();
  impl->local_ip = local_ip;
  impl->remote_ip = "127.0.0.2";
  impl->features = std::move(features);
  impl->local_config_info = json{{"tcpEnabled", true}, {"tcpFirst", false}};
  impl->remote_config_info = std::move(remote);
  return vexa::v1::Context(impl);
}

// Records the thread each capability event arrives on.
class ThreadListener : public MirrorVideoClient::IListener {
 public:
  void OnStarted(const vexa::SessionId&) override {}
  void OnStopped(const vexa::SessionId&) override {}
  void OnError(const vexa::SessionId&, std::error_code) override {}
  void OnSinkCapabilitiesUpdated(const vexa::SessionId& id, const std::vector<video_common::Capability>&) override {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.push_back(id + "@" + name);
  }
  std::vector<std::string> Seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> seen_;
};

class MirrorVideoClientUnit : public ::testing::Test {
 protected:
  void SetUp() override {
    client_ = std::make_shared<MirrorVideoClient>(executor_, sources_, pipelines_);
  }
  void TearDown() override { client_.reset(); }

  std::shared_ptr<vexa::v1::Executor> executor_ = std::make_shared<vexa::v1::Executor>("McUnit");
  std::shared_ptr<fakes::FakeVideoSourceFactory> sources_ = std::make_shared<fakes::FakeVideoSourceFactory>();
  std::shared_ptr<fakes::RecordingPipelineFactory> pipelines_ = std::make_shared<fakes::RecordingPipelineFactory>();
  std::shared_ptr<MirrorVideoClient> client_;
};

TEST_F(MirrorVideoClientUnit, ServiceFaceAndSwitches) {
  EXPECT_EQ(client_->GetId(), "video_mirror.c");
  EXPECT_EQ(client_->GetPartnerId(), "video_mirror.s");
  EXPECT_EQ(client_->GetVersionName(), "R.4.29.0-cc00a5");
  EXPECT_EQ(vexa::video::GetVersionName(), "R.4.29.0-cc00a5");
  EXPECT_EQ(client_->GetConfigInfo(), json::parse(R"({"tcpEnabled":true,"tcpFirst":false})"));
  const std::vector<std::string> initial = {"crypto", "cursor_size_optimize", "dynamic_capability", "nat",
                                            "pipeline_priority_v2", "postman", "seq", "standalone_cursor",
                                            "udc", "udp"};
  EXPECT_EQ(client_->GetFeatures(), initial);

  const size_t udp_lines = ClientLogCount("SetUdpTransferEnabled, enabled: false");
  client_->SetUdpTransferEnabled(false);
  client_->SetUdpTransferEnabled(false);
  EXPECT_EQ(ClientLogCount("SetUdpTransferEnabled, enabled: false"), udp_lines + 2);
  client_->SetMultiCastEnabled(true);
  client_->SetMultiCastEnabled(true);
  std::vector<std::string> switched = initial;
  switched.pop_back();
  switched.insert(switched.begin() + 3, "multicast");
  EXPECT_EQ(client_->GetFeatures(), switched);
  client_->SetUdpTransferEnabled(true);
  client_->SetMultiCastEnabled(false);
  EXPECT_EQ(client_->GetFeatures(), initial);
}

TEST_F(MirrorVideoClientUnit, OneMulticastPipelinePerLocalIpMergedAfterSingleCast) {
  pipelines_->init_results["TCP"] = json{{"single", 1}, {"shared", "single"}};
  pipelines_->init_results["MULTICAST"] = json{{"multi", 2}, {"shared", "multi"}};
  const std::vector<std::string> words = {"multicast", "postman"};
  const json a = json::parse(client_->InitSession("a", MakeContext(words, "127.0.0.1")));
  const json b = json::parse(client_->InitSession("b", MakeContext(words, "127.0.0.1")));
  const json c = json::parse(client_->InitSession("c", MakeContext({"postman"}, "127.0.0.3")));
  EXPECT_EQ(pipelines_->Kinds(), (std::vector<std::string>{"MULTICAST", "TCP", "TCP", "MULTICAST", "TCP"}));
  for (const json& init : {a, b}) {
    EXPECT_EQ(init.at("version"), 1);
    EXPECT_EQ(init.at("versionName"), "R.4.29.0-cc00a5");
    EXPECT_EQ(init.at("single"), 1);
    EXPECT_EQ(init.at("multi"), 2);
    EXPECT_EQ(init.at("shared"), "multi");  // the later object wins
  }
  // Without the word on the session the multicast pipeline is made but not used.
  EXPECT_EQ(c.at("shared"), "single");
  EXPECT_FALSE(c.contains("multi"));
  std::vector<std::weak_ptr<fakes::RecordingPipeline>> multicasts;
  for (const auto& weak : pipelines_->Made()) {
    auto p = weak.lock();
    if (p && p->Kind() == "MULTICAST") multicasts.push_back(p);
  }
  ASSERT_EQ(multicasts.size(), 2u);
  EXPECT_EQ(multicasts[0].lock()->Calls(), (std::vector<std::string>{"Init", "Init"}));
  client_->Shutdown();
  for (const auto& weak : multicasts) EXPECT_TRUE(weak.expired());
}

TEST_F(MirrorVideoClientUnit, DefaultFactoryMakesEveryKind) {
  auto client = std::make_shared<MirrorVideoClient>(executor_, sources_);
  struct Case {
    const char* id;
    std::vector<std::string> features;
    const char* created;
  };
  const Case cases[] = {
      {"u", {"udp", "postman"}, "Create UDP source pipeline"},
      {"c", {"udc", "postman"}, "Create udc source pipeline"},
      {"t", {"postman"}, "Create TCP source pipeline"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const size_t created = ClientLogCount(c.created);
    const size_t failed = ClientLogCount(std::string("source pipeline for session ") + c.id);
    // None of them adds to the init of a connecting session.
    const json init = json::parse(client->InitSession(c.id, MakeContext(c.features)));
    EXPECT_EQ(init, json::parse(R"({"messagePid":0,"version":1,"versionName":"R.4.29.0-cc00a5"})"));
    EXPECT_EQ(ClientLogCount(c.created), created + 1);
    EXPECT_EQ(ClientLogCount(std::string("source pipeline for session ") + c.id), failed);
  }
  client->Shutdown();
}

TEST_F(MirrorVideoClientUnit, NonBooleanTcpFirstThrowsAndEntersNoSession) {
  EXPECT_THROW(client_->InitSession("x", MakeContext({}, "127.0.0.1", json{{"tcpFirst", "yes"}})),
               nlohmann::json::type_error);
  const size_t missing = ClientLogCount("No session x found, context: {}");
  EXPECT_FALSE(client_->SetupSession("x", "{}"));
  EXPECT_EQ(ClientLogCount("No session x found, context: {}"), missing + 1);
}

TEST_F(MirrorVideoClientUnit, EventsFromAThreadWithoutExecutorGoToTheClientsExternalUnit) {
  auto listener = std::make_shared<ThreadListener>();
  client_->SetClientListener(listener);
  ASSERT_FALSE(client_->InitSession("a", MakeContext({"dynamic_capability"})).empty());
  const video_common::Capability full{video_common::kFourCCH264, video_common::kFourCCNV12, 1920, 1080, 60};
  const size_t no_pipe = ClientLogCount("No control pipe for session a");
  // This thread has no executor; the session has no control pipe.
  EXPECT_FALSE(client_->SetupSession("a", json{{"capabilities", json::array({json(full)})}}.dump()));
  EXPECT_EQ(ClientLogCount("No control pipe for session a"), no_pipe + 1);
  ASSERT_TRUE(testsupport::WaitFor([&] { return !listener->Seen().empty(); }));
  EXPECT_EQ(listener->Seen(), std::vector<std::string>{"a@McUnitExternal"});
}

TEST_F(MirrorVideoClientUnit, UnknownIdsAreLogged) {
  const size_t before = ClientLogCount("No session nobody found");
  client_->Disconnect("nobody");
  EXPECT_EQ(ClientLogCount("No session nobody found"), before + 1);
}

}  // namespace
