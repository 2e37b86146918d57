#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../test_util.h"
#include "kvlog/log.h"
#include "vexa/protocol/intersection.h"
#include "vexa/protocol/service_filter.h"
#include "vexa/protocol/service_info.h"
#include "vexa/protocol/service_manager.h"

using nlohmann::json;
using vexa::ServiceInfo;

namespace {

class FakeService : public vexa::v1::IService {
 public:
  FakeService(std::string id, std::string partner) : id_(std::move(id)), partner_(std::move(partner)) {}

  std::string GetId() const override { return id_; }
  std::string GetPartnerId() const override { return partner_; }
  std::vector<std::string> GetFeatures() const override { return features; }
  json GetConfigInfo() const override { return config; }
  std::string GetVersionName() const override { return "R.4.29.0-cc00a5"; }
  std::string InitSession(const std::string& session, const vexa::v1::Context&) override {
    calls.push_back("init " + session);
    return init ? init() : std::string("{}");
  }
  bool SetupSession(const std::string& session, const std::string& text) override {
    calls.push_back("setup " + session + " " + text);
    return setup ? setup(text) : true;
  }
  void Disconnect(const std::string& session) override { calls.push_back("disconnect " + session); }
  void Shutdown() override { calls.push_back("shutdown"); }

  std::vector<std::string> features;
  json config;
  std::function<std::string()> init;
  std::function<bool(const std::string&)> setup;
  std::vector<std::string> calls;

 private:
  std::string id_;
  std::string partner_;
};

ServiceInfo Info(const std::string& id, const std::string& partner, std::vector<std::string> features = {},
                 json config = nullptr) {
  ServiceInfo info;
  info.id = id;
  info.partnerId = partner;
  info.features = std::move(features);
  info.configInfo = std::move(config);
  return info;
}

TEST(ServiceInfoTest, WritesSortedObjectAndReadsBack) {
  ServiceInfo info = Info("svc", "peer", {"a"});
  info.versionName = "R.4.29.0-cc00a5";
  const json j = info;
  EXPECT_EQ(j.dump(),
            R"({"configInfo":null,"features":["a"],"id":"svc","majorVersion":4,"partnerId":"peer",)"
            R"("versionName":"R.4.29.0-cc00a5"})");
  const auto back = j.get<ServiceInfo>();
  EXPECT_EQ(back.id, info.id);
  EXPECT_EQ(back.partnerId, info.partnerId);
  EXPECT_EQ(back.versionName, info.versionName);
  EXPECT_EQ(back.features, info.features);
  EXPECT_EQ(back.configInfo, info.configInfo);
}

TEST(ServiceInfoTest, MajorVersionOfShortOrOddNames) {
  for (const char* name : {"", "R", "R.", "R.x.1", "R.9"}) {
    SCOPED_TRACE(name);
    ServiceInfo info = Info("s", "p");
    info.versionName = name;
    const json j = info;
    const int expected = std::string(name) == "R.9" ? 9 : 0;
    EXPECT_EQ(j.at("majorVersion").get<int>(), expected);
  }
}

TEST(ServiceInfoTest, ReadingTakesOptionalMembersAndRaisesOnBadOnes) {
  const auto minimal = json::parse(R"({"id":"a","partnerId":"b"})").get<ServiceInfo>();
  EXPECT_EQ(minimal.versionName, "");
  EXPECT_TRUE(minimal.features.empty());
  EXPECT_TRUE(minimal.configInfo.is_null());
  const auto full = json::parse(R"({"id":"a","partnerId":"b","configInfo":{"x":[1]},"features":["f"]})")
                        .get<ServiceInfo>();
  EXPECT_EQ(full.configInfo, json::parse(R"({"x":[1]})"));
  for (const char* bad : {R"({"partnerId":"b"})", R"({"id":"a"})", R"({"id":1,"partnerId":"b"})",
                          R"({"id":"a","partnerId":"b","features":[1]})", R"({"id":"a","partnerId":"b","versionName":null})",
                          R"([])", R"("x")"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(json::parse(bad).get<ServiceInfo>(), json::exception);
  }
}

TEST(IntersectionTest, SortedWithoutDuplicates) {
  using List = std::vector<std::string>;
  EXPECT_EQ(vexa::Intersection(List{"c", "a", "b", "a"}, List{"b", "a", "a", "z"}), (List{"a", "b"}));
  EXPECT_TRUE(vexa::Intersection(List{"a"}, List{}).empty());
  EXPECT_EQ(vexa::Intersection(std::vector<int>{3, 1, 2}, std::vector<int>{2, 3}), (std::vector<int>{2, 3}));
}

TEST(ServiceFilterTest, CompletesPeerIdAndPairs) {
  vexa::ServiceFilter filter;
  filter.AddLocalService(Info("svc", "peer", {"c", "a", "b", "b"}, json{{"mine", 1}}));
  filter.AddLocalService(Info("svc", "other"));  // same id: dropped
  filter.AddLocalService(Info("lonely", "nobody", {"a"}));
  filter.SetRemoteServices({Info("", "svc", {"z", "b", "c", "c"}, json{{"theirs", 2}}), Info("", "unknown")});

  EXPECT_EQ(filter.GetPairedSet(), (std::set<std::string>{"svc"}));
  EXPECT_EQ(filter.GetCommonFeatures("svc"), (std::vector<std::string>{"b", "c"}));
  EXPECT_TRUE(filter.GetCommonFeatures("lonely").empty());
  EXPECT_EQ(filter.GetLocalConfigInfo("peer"), json({{"mine", 1}}));
  EXPECT_EQ(filter.GetRemoteConfigInfo("svc"), json({{"theirs", 2}}));
  EXPECT_TRUE(filter.GetLocalConfigInfo("nobody-else").is_null());
  EXPECT_TRUE(filter.GetRemoteConfigInfo("lonely").is_null());
  EXPECT_EQ(vexa_test::LogLines("Paired services: {\"svc\"}").size(), 1u);
}

TEST(ServiceFilterTest, CommonFeaturesEmptyWhenPeerHasNone) {
  vexa::ServiceFilter filter;
  filter.AddLocalService(Info("svc", "peer", {"a", "b"}));
  filter.SetRemoteServices({Info("peer", "svc")});
  EXPECT_EQ(filter.GetPairedSet(), (std::set<std::string>{"svc"}));
  EXPECT_TRUE(filter.GetCommonFeatures("svc").empty());
}

TEST(ServiceFilterTest, UnlaunchedIsInitialisedMinusLaunched) {
  vexa::ServiceFilter filter;
  filter.SetInitializedSet({"a", "b", "c"});
  filter.SetLaunchedSet({"b", "d"});
  EXPECT_EQ(filter.GetUnlaunchedSet(), (std::set<std::string>{"a", "c"}));
  EXPECT_EQ(filter.GetLaunchedSet(), (std::set<std::string>{"b", "d"}));
  EXPECT_EQ(vexa_test::LogLines("Initialized services: {\"a\", \"b\", \"c\"}").size(), 1u);
  EXPECT_EQ(vexa_test::LogLines("Launched services: {\"b\", \"d\"}").size(), 1u);
}

class ServiceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    svc_ = std::make_shared<FakeService>("svc", "peer");
    svc_->features = {"f"};
    svc_->config = json{{"k", "v"}};
    manager_.Add(svc_);
  }

  vexa::ServiceManager manager_;
  std::shared_ptr<FakeService> svc_;
};

TEST_F(ServiceManagerTest, SecondServiceWithSameIdGetsNoCall) {
  auto second = std::make_shared<FakeService>("svc", "elsewhere");
  manager_.Add(second);
  EXPECT_EQ(vexa_test::LogLines("Service svc exist").size(), 1u);
  EXPECT_EQ(vexa_test::LogLines("Add service svc, version = R.4.29.0-cc00a5").size(), 1u);

  EXPECT_EQ(manager_.Init("svc", "s1", {}), "{}");
  EXPECT_TRUE(manager_.Setup("svc", "s1", "{}"));
  manager_.Stop("svc", "s1");
  manager_.ShutdownAll();
  EXPECT_TRUE(second->calls.empty());
  EXPECT_EQ(svc_->calls, (std::vector<std::string>{"init s1", "setup s1 {}", "disconnect s1", "shutdown"}));
  EXPECT_EQ(manager_.GetPartnerId("svc"), "peer");
}

TEST_F(ServiceManagerTest, DescriptorsAndPartnerLookups) {
  manager_.Add(std::make_shared<FakeService>("abc", "xyz"));
  EXPECT_EQ(manager_.GetAllServices(), (std::set<std::string>{"abc", "svc"}));
  const ServiceInfo info = manager_.GetServiceInfo("svc");
  EXPECT_EQ(info.id, "svc");
  EXPECT_EQ(info.partnerId, "peer");
  EXPECT_EQ(info.versionName, "R.4.29.0-cc00a5");
  EXPECT_EQ(info.features, (std::vector<std::string>{"f"}));
  EXPECT_EQ(info.configInfo, json({{"k", "v"}}));
  const ServiceInfo unknown = manager_.GetServiceInfo("nope");
  EXPECT_TRUE(unknown.id.empty() && unknown.partnerId.empty() && unknown.configInfo.is_null());
  EXPECT_EQ(manager_.GetPartnerId("svc"), "peer");
  EXPECT_EQ(manager_.GetPartnerId("peer"), "svc");
  EXPECT_EQ(manager_.GetPartnerId("xyz"), "abc");
  EXPECT_EQ(manager_.GetPartnerId("none"), "");
}

TEST_F(ServiceManagerTest, UnknownIdsNeverThrow) {
  EXPECT_EQ(manager_.Init("nope", "s1", {}), "");
  EXPECT_FALSE(manager_.Setup("nope", "s1", "{}"));
  manager_.Stop("nope", "s1");
  EXPECT_EQ(vexa_test::LogLines("Fail to init service nope, not found").size(), 1u);
  EXPECT_EQ(vexa_test::LogLines("Fail to setup service nope, not found").size(), 1u);
  EXPECT_EQ(vexa_test::LogLines("Fail to stop service nope, not found").size(), 1u);
  EXPECT_TRUE(svc_->calls.empty());
}

TEST_F(ServiceManagerTest, JsonExceptionFromInitSessionGivesEmptyText) {
  svc_->init = []() -> std::string { return json::parse("{").dump(); };
  EXPECT_EQ(manager_.Init("svc", "s1", {}), "");
  EXPECT_EQ(vexa_test::LogLines("Exception when InitSession, ").size(), 1u);
  svc_->init = []() -> std::string { throw std::runtime_error("not json"); };
  EXPECT_THROW(manager_.Init("svc", "s1", {}), std::runtime_error);
}

TEST_F(ServiceManagerTest, SetupTable) {
  const struct {
    const char* config;
    bool service_answer;
    bool throws;
    bool expected;
    const char* reaches;  // null: SetupSession not called
    const char* log;
  } cases[] = {
      {"null", true, false, true, "{}", "Setup successfully service svc"},
      {R"({"a":1})", true, false, true, R"({"a":1})", "Setup successfully service svc"},
      {"", true, false, false, nullptr, "Exception when SetupSession, "},
      {"/* c */ {}", true, false, false, nullptr, "Exception when SetupSession, "},
      {"{", true, false, false, nullptr, "Exception when SetupSession, "},
      {"{}", false, false, false, "{}", "Fail to setup service svc, error when setup"},
      {"{}", true, true, false, "{}", "Exception when SetupSession, "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config);
    svc_->calls.clear();
    const size_t before = vexa_test::LogLines(c.log).size();
    svc_->setup = [&c](const std::string&) {
      if (c.throws) json::parse("[").dump();
      return c.service_answer;
    };
    EXPECT_EQ(manager_.Setup("svc", "s1", c.config), c.expected);
    if (c.reaches != nullptr) {
      EXPECT_EQ(svc_->calls, (std::vector<std::string>{std::string("setup s1 ") + c.reaches}));
    } else {
      EXPECT_TRUE(svc_->calls.empty());
    }
    EXPECT_EQ(vexa_test::LogLines(c.log).size(), before + 1);
  }
}

TEST_F(ServiceManagerTest, ShutdownAllLogsAroundEachService) {
  manager_.ShutdownAll();
  EXPECT_EQ(svc_->calls, (std::vector<std::string>{"shutdown"}));
  const int begin = vexa_test::LogIndex("Shutdown service svc begin");
  const int end = vexa_test::LogIndex("Shutdown service svc end");
  ASSERT_GE(begin, 0);
  EXPECT_GT(end, begin);
  EXPECT_EQ(manager_.GetAllServices().size(), 1u);
}

}  // namespace
