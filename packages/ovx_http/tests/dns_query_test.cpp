#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kvlog/log.h"
#include "ovx_http/common/dns_query/dns_query.h"
#include "test_server.h"
#include "testsupport/log_file.h"

namespace ovx_http {
namespace {

using Address = DnsQuery::Address;
using namespace std::chrono_literals;

// A resolve step that answers from a fixed list and records its calls.
struct FakeResolver {
  bool ok = true;
  std::vector<Address> answers;
  std::mutex lock;
  std::vector<std::pair<std::string, std::string>> calls;

  DnsQuery::ResolveFunction Function() {
    return [this](const std::string& name, const std::string& service, DnsQuery::ResolveDone done) {
      {
        std::lock_guard<std::mutex> guard(lock);
        calls.emplace_back(name, service);
      }
      done(ok, answers);
    };
  }
  size_t CallCount() {
    std::lock_guard<std::mutex> guard(lock);
    return calls.size();
  }
};

// Look-up threads are detached; each case waits for them to end so that
// none is still starting when the process exits.
class DnsQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kvlog::v3::Flush();
    baseline_ = ovx_http_test::CountAllThreads();
  }
  void TearDown() override {
    EXPECT_TRUE(ovx_http_test::WaitForThreadCount(baseline_));
    // Taking the sinks' locks orders the ended threads' last lines before
    // the logger's teardown at exit.
    kvlog::v3::Flush();
  }
  int baseline_ = 0;
};

EndPoint Resolve(DnsQuery& query, const std::string& url) {
  auto promise = std::make_shared<std::promise<EndPoint>>();
  auto future = promise->get_future();
  query.AsyncQuery(url, [promise](const EndPoint& end_point) { promise->set_value(end_point); });
  EXPECT_EQ(future.wait_for(5s), std::future_status::ready) << url;
  return future.get();
}

TEST_F(DnsQueryTest, RealResolverAnswersLocalhostAndCaches) {
  DnsQuery query(30s);
  const EndPoint end_point = Resolve(query, "http://localhost:8080");
  ASSERT_TRUE(end_point.IsValid());
  EXPECT_EQ(end_point.GetIp(), "127.0.0.1");
  EXPECT_EQ(end_point.GetPort(), 8080);
  EXPECT_TRUE(query.Query("http://localhost:8080").IsValid());
  EXPECT_TRUE(Resolve(query, "http://localhost:8080").IsValid());
  EXPECT_EQ(testsupport::GrepOwnLog("start resolve dns: localhost:8080").size(), 1u);
}

TEST_F(DnsQueryTest, PortIsTheServiceAndTheSchemeOtherwise) {
  FakeResolver fake;
  fake.answers = {{"10.1.2.3", 8080, true}};
  DnsQuery query(30s, fake.Function());
  EXPECT_TRUE(Resolve(query, "http://name.test:8080").IsValid());
  EXPECT_TRUE(Resolve(query, "https://other.test").IsValid());
  EXPECT_TRUE(Resolve(query, "http://plain.test").IsValid());
  ASSERT_EQ(fake.CallCount(), 3u);
  EXPECT_EQ(fake.calls[0], std::make_pair(std::string("name.test"), std::string("8080")));
  EXPECT_EQ(fake.calls[1], std::make_pair(std::string("other.test"), std::string("https")));
  EXPECT_EQ(fake.calls[2], std::make_pair(std::string("plain.test"), std::string("http")));
  // Query shares AsyncQuery's key, port included.
  EXPECT_TRUE(query.Query("http://name.test:8080").IsValid());
  EXPECT_FALSE(query.Query("http://name.test:9090").IsValid());
}

TEST_F(DnsQueryTest, FailedAndIpv6OnlyAnswersAreInvalidAndNotCached) {
  struct Case {
    const char* name;
    bool ok;
    std::vector<Address> answers;
  };
  const Case cases[] = {
      {"resolver error", false, {}},
      {"empty answer", true, {}},
      {"ipv6 only", true, {{"::1", 80, false}, {"fe80::1", 80, false}}},
  };
  for (const auto& c : cases) {
    FakeResolver fake;
    fake.ok = c.ok;
    fake.answers = c.answers;
    DnsQuery query(30s, fake.Function());
    EXPECT_FALSE(Resolve(query, "http://name.test").IsValid()) << c.name;
    EXPECT_FALSE(query.Query("http://name.test").IsValid()) << c.name;
    EXPECT_FALSE(Resolve(query, "http://name.test").IsValid()) << c.name;
    EXPECT_EQ(fake.CallCount(), 2u) << c.name;
  }
}

TEST_F(DnsQueryTest, FirstIpv4AnswerWins) {
  FakeResolver fake;
  fake.answers = {{"::1", 80, false}, {"10.0.0.7", 80, true}, {"10.0.0.8", 80, true}};
  DnsQuery query(30s, fake.Function());
  EXPECT_EQ(Resolve(query, "http://name.test").GetIp(), "10.0.0.7");
}

TEST_F(DnsQueryTest, EntryExpiresAfterLifetime) {
  FakeResolver fake;
  fake.answers = {{"10.0.0.7", 80, true}};
  DnsQuery query(100ms, fake.Function());
  EXPECT_TRUE(Resolve(query, "http://name.test").IsValid());
  EXPECT_TRUE(Resolve(query, "http://name.test").IsValid());
  EXPECT_EQ(fake.CallCount(), 1u);
  std::this_thread::sleep_for(150ms);
  EXPECT_FALSE(query.Query("http://name.test").IsValid());
  EXPECT_TRUE(Resolve(query, "http://name.test").IsValid());
  EXPECT_EQ(fake.CallCount(), 2u);
  EXPECT_EQ(testsupport::GrepOwnLog("start resolve dns: name.test").size(), 2u);
}

TEST_F(DnsQueryTest, LateAnswerAfterDestructionCallsNothing) {
  std::mutex lock;
  DnsQuery::ResolveDone pending;
  std::atomic<bool> called{false};
  {
    DnsQuery query(30s, [&](const std::string&, const std::string&, DnsQuery::ResolveDone done) {
      std::lock_guard<std::mutex> guard(lock);
      pending = std::move(done);
    });
    query.AsyncQuery("http://name.test", [&](const EndPoint&) { called = true; });
    for (int i = 0; i < 200; ++i) {
      {
        std::lock_guard<std::mutex> guard(lock);
        if (pending) break;
      }
      std::this_thread::sleep_for(5ms);
    }
  }
  std::lock_guard<std::mutex> guard(lock);
  ASSERT_TRUE(pending);
  pending(true, {{"10.0.0.1", 80, true}});
  EXPECT_FALSE(called);
}

TEST_F(DnsQueryTest, GlobalInstanceIsSharedWhileHeld) {
  std::vector<std::thread> threads;
  std::vector<std::shared_ptr<DnsQuery>> got(8);
  for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { got[i] = GetGlobalDnsQuery(); });
  for (auto& t : threads) t.join();
  for (const auto& q : got) EXPECT_EQ(q, got[0]);
  EXPECT_TRUE(ovx_http_test::WaitForNamedThreads("ovx_dns", 3));
  EXPECT_EQ(testsupport::GrepOwnLog("init Global DnsQuery").size(), 1u);
  got.clear();
  auto again = GetGlobalDnsQuery();
  EXPECT_EQ(testsupport::GrepOwnLog("init Global DnsQuery").size(), 2u);
  EXPECT_TRUE(ovx_http_test::WaitForNamedThreads("ovx_dns", 3));
}

}  // namespace
}  // namespace ovx_http
