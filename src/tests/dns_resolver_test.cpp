// The background resolver: loopback names and named ports on the host;
// failures, retries, stop and destruction inside a network namespace whose
// resolver asks 127.0.0.1 only.
#include <gtest/gtest.h>
#include <pthread.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "testsupport/dns_fixture.h"
#include "testsupport/log_file.h"
#include "testsupport/namespaces.h"
#include "testsupport/network_namespace.h"
#include "testsupport/wait.h"
#include "utils/dns_resolver/dns_resolver.h"

namespace {

size_t ResolverLines(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

struct Hit {
  std::string url;
  std::string ip;
  int port;
  std::string thread;
};

// Records the signal where it is emitted.
class Hits {
 public:
  explicit Hits(DnsResolver* resolver) {
    QObject::connect(
        resolver, &DnsResolver::Resolvered, resolver,
        [this](const QString& url, const QString& ip, int port) {
          char name[32] = {};
          pthread_getname_np(pthread_self(), name, sizeof(name));
          std::lock_guard<std::mutex> lock(mutex_);
          hits_.push_back({url.toStdString(), ip.toStdString(), port, name});
        },
        Qt::DirectConnection);
  }
  std::vector<Hit> Get() {
    std::lock_guard<std::mutex> lock(mutex_);
    return hits_;
  }

 private:
  std::mutex mutex_;
  std::vector<Hit> hits_;
};

TEST(DnsResolverTest, HostsResolveWithTheirServicePort) {
  struct Case {
    std::string url;
    std::string host;
    std::string service;
    int port;
  };
  const Case cases[] = {
      {"http://localhost", "localhost", "http", 80},
      {"https://localhost", "localhost", "https", 443},
      {"https://localhost/a?b=1", "localhost", "https", 443},
      {"http://127.0.0.1:18931/x", "127.0.0.1", "18931", 18931},
      {"localhost", "localhost", "http", 80},
  };
  DnsResolver resolver;
  Hits hits(&resolver);
  size_t seen = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const std::string line = "Resolve " + c.host + " " + c.service;
    const size_t before = ResolverLines(line);
    resolver.Resolve(QString::fromStdString(c.url));
    EXPECT_EQ(ResolverLines(line), before + 1);
    ASSERT_TRUE(testsupport::WaitFor([&] { return hits.Get().size() > seen; }));
    const Hit hit = hits.Get()[seen++];
    EXPECT_EQ(hit.url, c.url);
    EXPECT_TRUE(hit.ip == "127.0.0.1" || hit.ip == "::1") << hit.ip;
    EXPECT_EQ(hit.port, c.port);
    EXPECT_EQ(hit.thread, "dns_resolver");
  }
  EXPECT_EQ(hits.Get().size(), seen);
}

TEST(DnsResolverTest, ResolveAfterStopIsRefused) {
  DnsResolver resolver;
  Hits hits(&resolver);
  resolver.Stop();
  const size_t before = ResolverLines("not running");
  resolver.Resolve("http://localhost");
  EXPECT_EQ(ResolverLines("not running"), before + 1);
  EXPECT_TRUE(hits.Get().empty());
}

TEST(DnsResolverTest, IdleResolverJoinsItsThread) {
  const size_t start = ResolverLines("thread join start");
  const size_t end = ResolverLines("thread join end");
  const size_t detach = ResolverLines("DnsResolver block, will detach");
  {
    DnsResolver::Timing timing;
    timing.join_wait_ms = 30000;  // the wait ends as soon as the thread is done
    DnsResolver resolver(nullptr, timing);
  }
  EXPECT_EQ(ResolverLines("thread join start"), start + 1);
  EXPECT_EQ(ResolverLines("thread join end"), end + 1);
  EXPECT_EQ(ResolverLines("DnsResolver block, will detach"), detach);
}

void InResolverDnsFixture(const std::string& options, const std::function<void()>& body) {
  const auto r = testsupport::RunInNamespaces({}, [&] {
    // An address beside loopback, so address-configured look-ups ask at all.
    ASSERT_EQ(testsupport::Shell("ip addr add 198.51.100.1/24 dev kvd0").rfind("ERR", 0), std::string::npos);
    ASSERT_EQ(testsupport::UseLoopbackResolver(options), "");
    body();
  });
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
}

TEST(DnsResolverFixtureTest, FailuresRetryOncePerPauseUntilStopped) {
  InResolverDnsFixture("", [] {
    DnsResolver::Timing timing;
    timing.retry_ms = 60000;  // one pause spans the whole check
    DnsResolver resolver(nullptr, timing);
    Hits hits(&resolver);
    const std::string url = "http://nowhere.invalid";
    const std::string fail = "resolve [" + url + "] fail, will retry, ec: ";
    resolver.Resolve(QString::fromStdString(url));
    ASSERT_TRUE(testsupport::WaitFor([&] { return ResolverLines(fail) == 1; }));
    // In the pause: no second attempt, nothing emitted; Stop ends the pause.
    EXPECT_EQ(ResolverLines("Resolve nowhere.invalid http"), 1u);
    resolver.Stop();
    resolver.Resolve("http://localhost");
    EXPECT_EQ(ResolverLines("not running"), 1u);
    EXPECT_EQ(ResolverLines(fail), 1u);
    EXPECT_TRUE(hits.Get().empty());
  });
}

TEST(DnsResolverFixtureTest, FailuresAreRetriedAfterEachPause) {
  InResolverDnsFixture("", [] {
    DnsResolver::Timing timing;
    timing.retry_ms = 20;
    DnsResolver resolver(nullptr, timing);
    Hits hits(&resolver);
    const std::string url = "https://nowhere.invalid/x";
    resolver.Resolve(QString::fromStdString(url));
    ASSERT_TRUE(testsupport::WaitFor([&] { return ResolverLines("resolve [" + url + "] fail, will retry") >= 3; }));
    EXPECT_GE(ResolverLines("Resolve nowhere.invalid https"), 3u);
    resolver.Stop();
    EXPECT_TRUE(hits.Get().empty());
  });
}

TEST(DnsResolverFixtureTest, DestroyingDuringABlockedLookupDetaches) {
  InResolverDnsFixture("timeout:3 attempts:1", [] {
    testsupport::SilentDnsServer server;
    ASSERT_TRUE(server.ok());
    const std::string url = "http://blocked.invalid";
    {
      DnsResolver resolver;
      Hits hits(&resolver);
      resolver.Resolve(QString::fromStdString(url));
      ASSERT_TRUE(testsupport::WaitFor([&] { return server.Received() > 0; }));
    }
    EXPECT_EQ(ResolverLines("DnsResolver block, will detach"), 1u);
    EXPECT_EQ(ResolverLines("thread join start"), 0u);
    // The late completion only reads the shared state.
    ASSERT_TRUE(testsupport::WaitFor([&] { return ResolverLines("exit, abort resolve " + url) == 1; },
                                     std::chrono::seconds(30)));
  });
}

}  // namespace
