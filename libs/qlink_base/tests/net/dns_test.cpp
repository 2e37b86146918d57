// Host-name resolution. Every case that may ask a resolver runs in a network
// namespace whose resolver asks 127.0.0.1 only, with a private hosts file.
#include <arpa/inet.h>
#include <netinet/in.h>

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <functional>
#include <string>

#include "base/deps/net/net_dns.h"
#include "qlink_base/nub_thread.h"
#include "testsupport/dns_fixture.h"
#include "testsupport/namespaces.h"
#include "testsupport/wait.h"

namespace {

const unsigned int kNone = 0xFFFFFFFFu;

const char kHosts[] =
    "127.0.0.1 localhost\n"
    "10.9.8.7 svc.test\n";

// Lookups wait for their resolver up to waitMs (a generous default: the
// cases check results, not timing).
void InNamespace(const std::string& resolver_options, const std::function<void()>& body, int waitMs = 30000) {
  const auto r = testsupport::RunInNamespaces({}, [&] {
    net::LocalDNS::setWaitMs(waitMs);
    ASSERT_EQ(testsupport::BindMountText(kHosts, "/etc/hosts"), "");
    ASSERT_EQ(testsupport::UseLoopbackResolver(resolver_options), "");
    body();
  });
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
}

bool ResolversIdle() { return net::Hostent::resolverEnds() == net::Hostent::resolverStarts(); }

TEST(QlinkDns, DottedQuadShape) {
  struct Case {
    const char* text;
    bool ip;
  } const cases[] = {
      {"1.2.3.4", true},  {"1.2.3.", true},    {"999.999.999.999", true}, {"1..2.3", false},
      {"a.b.c.d", false}, {"10.0.0", false},   {".1.2.3", false},         {"1.2.3.4.", false},
      {"", false},        {"1.2.3.4 ", false}, {"1.2.3.4.5", false},      {"-1.2.3.4", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(net::isIP(c.text), c.ip);
  }
  EXPECT_FALSE(net::isIP(nullptr));
}

TEST(QlinkDns, DottedTextAndEmptyNamesSkipTheCache) {
  struct Case {
    const char* host;
    unsigned int address;
  } const cases[] = {
      {"10.0.0.1", htonl(0x0a000001)},
      {"127.0.0.1", htonl(INADDR_LOOPBACK)},
      {"256.1.1.1", kNone},  // dotted-quad shaped, refused by inet_addr
      {"1.2.3.", kNone},
      {"", kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(net::gethostbyname(c.host), c.address);
  }
  EXPECT_EQ(net::Hostent::resolverStarts(), 0u);
}

TEST(QlinkDns, OtherShapesAreLookedUpAsNames) {
  InNamespace("", [] {
    // Each goes to the cache and starts a resolver of its own.
    const char* const names[] = {"10.0.0", ".1.2.3", "1..2.3", "svc.test"};
    unsigned long starts = 0;
    for (const char* name : names) {
      SCOPED_TRACE(name);
      net::gethostbyname(name);
      EXPECT_EQ(net::Hostent::resolverStarts(), ++starts);
      ASSERT_TRUE(testsupport::WaitFor(ResolversIdle, std::chrono::seconds(60)));
    }
    EXPECT_EQ(net::gethostbyname("svc.test"), htonl(0x0a090807));
    EXPECT_EQ(net::Hostent::resolverStarts(), starts);
  });
}

// Read by the resolver threads too.
std::atomic<time_t> g_now{1000000};
time_t FakeNow() { return g_now.load(); }

TEST(QlinkDns, ResolvedNameIsCachedForTenMinutes) {
  InNamespace("", [] {
    net::Hostent::setTimeSource(FakeNow);
    EXPECT_EQ(net::gethostbyname("localhost"), htonl(INADDR_LOOPBACK));
    EXPECT_EQ(net::Hostent::resolverStarts(), 1u);
    ASSERT_TRUE(testsupport::WaitFor(ResolversIdle, std::chrono::seconds(60)));

    g_now += 599;
    EXPECT_EQ(net::gethostbyname("localhost"), htonl(INADDR_LOOPBACK));
    EXPECT_EQ(net::Hostent::resolverStarts(), 1u);

    // Stale: refreshed by a new resolver, the address stays meanwhile.
    g_now += 1;
    EXPECT_EQ(net::gethostbyname("localhost"), htonl(INADDR_LOOPBACK));
    EXPECT_EQ(net::Hostent::resolverStarts(), 2u);
    ASSERT_TRUE(testsupport::WaitFor(ResolversIdle, std::chrono::seconds(60)));
    EXPECT_EQ(net::gethostbyname("localhost"), htonl(INADDR_LOOPBACK));
    EXPECT_EQ(net::Hostent::resolverStarts(), 2u);
  });
}

TEST(QlinkDns, UnansweredNameGivesNoneAfterTheWait) {
  InNamespace(
      "timeout:3 attempts:1",
      [] {
        testsupport::SilentDnsServer silent;
        ASSERT_TRUE(silent.ok());
        const int64_t start = nub::clock();
        EXPECT_EQ(net::gethostbyname("quiet.test"), kNone);
        EXPECT_GE(nub::clock() - start, 950);
        EXPECT_EQ(net::Hostent::resolverStarts(), 1u);
        EXPECT_TRUE(testsupport::WaitFor([&] { return silent.Received() >= 1; }));

        // The resolver gives up on its own; the next lookup tries again.
        ASSERT_TRUE(testsupport::WaitFor(ResolversIdle, std::chrono::seconds(60)));
        net::LocalDNS::setWaitMs(50);
        EXPECT_EQ(net::gethostbyname("quiet.test"), kNone);
        EXPECT_EQ(net::Hostent::resolverStarts(), 2u);
      },
      1000);
}

TEST(QlinkDns, FallbackTableAnswersForUnresolvedNames) {
  InNamespace("", [] {
    EXPECT_EQ(net::Static::getipbyname("one.test"), kNone);
    ASSERT_TRUE(net::Static::setHosts({{"one.test", {"10.1.1.1"}},
                                       {"four.test", {"10.4.0.1", "10.4.0.2", "10.4.0.3", "10.4.0.4"}},
                                       {"none.test", {}}}));
    EXPECT_FALSE(net::Static::setHosts({{"one.test", {"10.7.7.7"}}}));

    // Nothing answers on the loopback resolver: every lookup fails and the
    // next one resolves again, so the shared counter moves on each time.
    struct Step {
      const char* host;
      const char* address;
    } const steps[] = {
        {"four.test", "10.4.0.2"},         {"one.test", "10.1.1.1"},         {"four.test", "10.4.0.4"},
        {"four.test", "10.4.0.1"},         {"four.test", "10.4.0.2"},        {"svc.test", "10.9.8.7"},
        {"other.test", "255.255.255.255"}, {"none.test", "255.255.255.255"},
    };
    unsigned long starts = 0;
    for (const auto& s : steps) {
      SCOPED_TRACE(s.host);
      EXPECT_EQ(net::gethostbyname(s.host), inet_addr(s.address));
      EXPECT_EQ(net::Hostent::resolverStarts(), ++starts);
      ASSERT_TRUE(testsupport::WaitFor(ResolversIdle, std::chrono::seconds(60)));
    }
  });
}

TEST(QlinkDns, ShippedTableIsEmpty) {
  for (const char* host : {"", "localhost", "one.test"}) EXPECT_EQ(net::Static::getipbyname(host), kNone);
  EXPECT_TRUE(net::Static::setHosts({{"one.test", {"10.1.1.1"}}}));
  EXPECT_EQ(net::Static::getipbyname("one.test"), htonl(0x0a010101));
}

}  // namespace
