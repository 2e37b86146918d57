// The analytics resolver: loopback names, the 60-s cache, and failures,
// IPv6-only answers and destruction inside a network namespace.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "dns_query/dns_query.h"
#include "testsupport/dns_fixture.h"
#include "testsupport/log_file.h"
#include "testsupport/namespaces.h"
#include "testsupport/network_namespace.h"
#include "testsupport/wait.h"

namespace {

using tracking::EndPoint;

struct Answer {
  EndPoint endpoint;
  std::string thread;
};

class Answers {
 public:
  tracking::DnsQuery::Callback Callback() {
    return [this](const EndPoint& endpoint) {
      char name[32] = {};
      pthread_getname_np(pthread_self(), name, sizeof(name));
      std::lock_guard<std::mutex> lock(mutex_);
      answers_.push_back({endpoint, name});
    };
  }
  std::vector<Answer> Get() {
    std::lock_guard<std::mutex> lock(mutex_);
    return answers_;
  }
  // Waits for the n-th answer and returns it.
  Answer Wait(size_t n) {
    EXPECT_TRUE(testsupport::WaitFor([&] { return Get().size() >= n; }));
    const auto got = Get();
    EXPECT_GE(got.size(), n);
    return got.size() >= n ? got[n - 1] : Answer{};
  }

 private:
  std::mutex mutex_;
  std::vector<Answer> answers_;
};

TEST(DnsQueryTest, LoopbackNamesResolveAndAreCached) {
  tracking::DnsQuery dns;
  Answers answers;
  EXPECT_FALSE(dns.Query("localhost").valid);
  dns.AsyncQuery("localhost", answers.Callback());
  const Answer first = answers.Wait(1);
  EXPECT_TRUE(first.endpoint.valid);
  EXPECT_EQ(first.endpoint.ip, "127.0.0.1");
  EXPECT_EQ(first.endpoint.port, 80);
  EXPECT_EQ(first.thread, "dns_query");
  const EndPoint cached = dns.Query("http://localhost/x");
  EXPECT_TRUE(cached.valid);
  EXPECT_EQ(cached.ip, "127.0.0.1");
  EXPECT_EQ(cached.port, 80);

  dns.AsyncQuery("127.0.0.1:8443", answers.Callback());
  const Answer with_port = answers.Wait(2);
  EXPECT_TRUE(with_port.endpoint.valid);
  EXPECT_EQ(with_port.endpoint.ip, "127.0.0.1");
  EXPECT_EQ(with_port.endpoint.port, 8443);
  EXPECT_EQ(dns.Query("https://127.0.0.1:8443/up").port, 8443);

  dns.AsyncQuery("https://localhost/x", answers.Callback());
  // The host was cached with the port of its first look-up.
  EXPECT_EQ(answers.Wait(3).endpoint.port, 80);
}

TEST(DnsCacheTest, ExpiredEntryIsInvalidAndGone) {
  using Clock = tracking::DnsCache::Clock;
  Clock::time_point now{};
  tracking::DnsCache cache(std::chrono::milliseconds(50), [&] { return now; });
  EXPECT_FALSE(cache.GetValue("a.example").valid);
  cache.SetValue("a.example", EndPoint("192.0.2.1", 80));
  now += std::chrono::milliseconds(50);
  EndPoint got = cache.GetValue("a.example");
  EXPECT_TRUE(got.valid);
  EXPECT_EQ(got.ip, "192.0.2.1");
  now += std::chrono::milliseconds(1);
  EXPECT_FALSE(cache.GetValue("a.example").valid);
  // Erased, not merely hidden: going back in time does not bring it back.
  now -= std::chrono::milliseconds(40);
  EXPECT_FALSE(cache.GetValue("a.example").valid);
  cache.SetValue("a.example", EndPoint("192.0.2.2", 81));
  EXPECT_EQ(cache.GetValue("a.example").port, 81);
  EXPECT_EQ(EndPoint().ip, "");
  EXPECT_EQ(EndPoint().port, 0);
}

void InNamespace(const std::string& resolver_options, const std::function<void()>& body) {
  const auto r = testsupport::RunInNamespaces({}, [&] {
    ASSERT_NE(testsupport::Shell("ip addr add 198.51.100.1/24 dev kvd0").rfind("ERR", 0), 0u);
    ASSERT_EQ(testsupport::UseLoopbackResolver(resolver_options), "");
    body();
  });
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
}

TEST(DnsQueryNamespaceTest, SecondQueryWithinTheLifeUsesTheCache) {
  InNamespace("", [] {
    ASSERT_EQ(testsupport::BindMountText("127.0.0.1 localhost\n127.0.0.5 upload.test\n", "/etc/hosts"), "");
    tracking::DnsQuery dns;
    Answers answers;
    dns.AsyncQuery("upload.test", answers.Callback());
    EXPECT_EQ(answers.Wait(1).endpoint.ip, "127.0.0.5");
    // /etc/hosts is the private file mounted above.
    std::ofstream("/etc/hosts", std::ios::trunc) << "127.0.0.1 localhost\n127.0.0.6 upload.test\n";
    dns.AsyncQuery("upload.test", answers.Callback());
    EXPECT_EQ(answers.Wait(2).endpoint.ip, "127.0.0.5");
    // A resolver without that cache sees the new file.
    tracking::DnsQuery fresh;
    Answers fresh_answers;
    fresh.AsyncQuery("upload.test", fresh_answers.Callback());
    EXPECT_EQ(fresh_answers.Wait(1).endpoint.ip, "127.0.0.6");
  });
}

TEST(DnsQueryNamespaceTest, FailuresAreLoggedThrottled) {
  InNamespace("", [] {
    tracking::DnsQuery dns;
    Answers answers;
    dns.AsyncQuery("nowhere.invalid", answers.Callback());
    dns.AsyncQuery("nowhere.invalid", answers.Callback());
    EXPECT_FALSE(answers.Wait(1).endpoint.valid);
    EXPECT_FALSE(answers.Wait(2).endpoint.valid);
    EXPECT_EQ(answers.Get().size(), 2u);
    const auto lines = testsupport::GrepOwnLog("dns resolve [nowhere.invalid] fail, ec: ");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("[I]"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("[T]"), std::string::npos) << lines[1];
    EXPECT_FALSE(dns.Query("nowhere.invalid").valid);
  });
}

TEST(DnsQueryNamespaceTest, Ipv6OnlyAnswerIsAFailure) {
  InNamespace("", [] {
    ASSERT_NE(testsupport::Shell("ip -6 addr add 2001:db8::1/64 dev kvd0 nodad").rfind("ERR", 0), 0u);
    tracking::DnsQuery dns;
    Answers answers;
    dns.AsyncQuery("::1", answers.Callback());
    EXPECT_FALSE(answers.Wait(1).endpoint.valid);
    EXPECT_EQ(testsupport::GrepOwnLog("dns resolve [::1] ipv4 fail").size(), 1u);
    EXPECT_FALSE(dns.Query("::1").valid);
  });
}

TEST(DnsQueryNamespaceTest, DestructionDuringABlockedLookup) {
  InNamespace("timeout:3 attempts:1", [] {
    testsupport::SilentDnsServer server;
    ASSERT_TRUE(server.ok());
    auto answers = std::make_shared<Answers>();
    {
      tracking::DnsQuery dns;
      dns.AsyncQuery("blocked.invalid", answers->Callback());
      ASSERT_TRUE(testsupport::WaitFor([&] { return server.Received() > 0; }));
    }
    EXPECT_EQ(testsupport::GrepOwnLog("destroy DnsQuery begin").size(), 1u);
    EXPECT_EQ(testsupport::GrepOwnLog("destroy DnsQuery end").size(), 1u);
    // The late failure is logged but not delivered.
    ASSERT_TRUE(testsupport::WaitFor(
        [&] { return !testsupport::GrepOwnLog("dns resolve [blocked.invalid] fail").empty(); },
        std::chrono::seconds(30)));
    EXPECT_TRUE(answers->Get().empty());
  });
}

}  // namespace
