// The DNS requester: loopback names on the host; failures, retries, stop and
// destruction inside a network namespace whose resolver asks 127.0.0.1 only.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "request/component/dns/dns_requester.h"
#include "testsupport/dns_fixture.h"
#include "testsupport/log_file.h"
#include "testsupport/namespaces.h"
#include "testsupport/network_namespace.h"
#include "testsupport/wait.h"

namespace {

using request::ReqErrCode;

size_t RequesterLogLines(const std::string& text) { return testsupport::GrepOwnLog(text).size(); }

struct Answer {
  ReqErrCode code;
  std::string address;
  std::string thread;
};

// Collects callbacks from the resolver thread.
class Answers {
 public:
  request::DnsCallback Callback() {
    return [this](ReqErrCode code, const std::string& address) {
      char name[32] = {};
      pthread_getname_np(pthread_self(), name, sizeof(name));
      std::lock_guard<std::mutex> lock(mutex_);
      answers_.push_back({code, address, name});
    };
  }
  std::vector<Answer> Get() {
    std::lock_guard<std::mutex> lock(mutex_);
    return answers_;
  }
  size_t Count() { return Get().size(); }

 private:
  std::mutex mutex_;
  std::vector<Answer> answers_;
};

TEST(DnsRequesterTest, LoopbackNamesResolveOnTheResolverThread) {
  struct Case {
    std::string url;
    std::string host;
    std::string service;
  };
  const Case cases[] = {
      {"http://localhost", "localhost", "http"},
      {"https://localhost", "localhost", "https"},
      {"http://localhost/", "localhost", "http"},
      {"http://127.0.0.1:18443", "127.0.0.1", "18443"},
      {"https://localhost:9/a/b?c=1", "localhost", "9"},
  };
  auto dns = std::make_shared<request::DnsRequester>();
  for (const auto& c : cases) {
    Answers answers;
    const std::string trace = "asio resolve host " + c.host + ", protocol " + c.service;
    const size_t before = RequesterLogLines(trace);
    ASSERT_TRUE(dns->Resolve(c.url, answers.Callback(), 0)) << c.url;
    EXPECT_EQ(RequesterLogLines(trace), before + 1) << c.url;
    ASSERT_TRUE(testsupport::WaitFor([&] { return answers.Count() > 0; })) << c.url;
    const auto got = answers.Get();
    ASSERT_EQ(got.size(), 1u) << c.url;
    EXPECT_EQ(got[0].code, request::kSuccess) << c.url;
    EXPECT_TRUE(got[0].address == "127.0.0.1" || got[0].address == "::1") << c.url << " " << got[0].address;
    EXPECT_EQ(got[0].thread, "dns_resolver");
  }
}

TEST(DnsRequesterTest, UrlsWithoutHttpHostAreRefused) {
  request::DnsRequester dns;
  Answers answers;
  for (const std::string url : {"ftp://x", "localhost", " https://x", "", "http://", "https://:443/x", "http://[::1"}) {
    const size_t before = RequesterLogLines("error host");
    EXPECT_FALSE(dns.Resolve(url, answers.Callback(), 3)) << url;
    EXPECT_EQ(RequesterLogLines("error host"), before + 1) << url;
  }
  const size_t before = RequesterLogLines("dns callback nullptr");
  EXPECT_TRUE(dns.Resolve("http://localhost", nullptr, 0));
  EXPECT_TRUE(testsupport::WaitFor([&] { return RequesterLogLines("dns callback nullptr") > before; }));
  EXPECT_EQ(answers.Count(), 0u);
}

TEST(DnsRequesterTest, IdleRequesterJoinsItsThread) {
  const size_t start = RequesterLogLines("thread join start");
  const size_t end = RequesterLogLines("thread join end");
  { request::DnsRequester dns; }
  EXPECT_EQ(RequesterLogLines("thread join start"), start + 1);
  EXPECT_EQ(RequesterLogLines("thread join end"), end + 1);
  EXPECT_EQ(RequesterLogLines("DnsResolver block, will detach"), 0u);
}

// Runs the body in the namespaces with the loopback resolver; skips when the
// machine offers no namespaces.
void InRequesterDnsFixture(const std::string& options, const std::function<void()>& body) {
  const auto r = testsupport::RunInNamespaces({}, [&] {
    // An address beside loopback, so address-configured look-ups ask at all.
    ASSERT_EQ(testsupport::Shell("ip addr add 198.51.100.1/24 dev kvd0").rfind("ERR", 0), std::string::npos);
    const std::string reason = testsupport::UseLoopbackResolver(options);
    ASSERT_EQ(reason, "");
    body();
  });
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
}

TEST(DnsFixtureTest, FailedLookupsAreRetriedThenReported) {
  InRequesterDnsFixture("", [] {
    request::DnsRequester dns;
    Answers answers;
    const std::string url = "http://nowhere.invalid";
    ASSERT_TRUE(dns.Resolve(url, answers.Callback(), 3));
    ASSERT_TRUE(testsupport::WaitFor([&] { return answers.Count() > 0; }));
    const auto got = answers.Get();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, request::kDnsResolveFailed);
    EXPECT_EQ(got[0].address, "");
    const auto lines = testsupport::GrepOwnLog("resolve [" + url + "] fail, will retry, ec: ");
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string count = ", err count " + std::to_string(3 - i);
      EXPECT_EQ(lines[i].compare(lines[i].size() - count.size(), count.size(), count), 0) << lines[i];
    }
  });
}

TEST(DnsFixtureTest, StopDropsABlockedLookup) {
  InRequesterDnsFixture("timeout:3 attempts:1", [] {
    testsupport::SilentDnsServer server;
    ASSERT_TRUE(server.ok());
    request::DnsRequester dns;
    Answers answers;
    const std::string url = "http://blocked.invalid";
    ASSERT_TRUE(dns.Resolve(url, answers.Callback(), 3));
    ASSERT_TRUE(testsupport::WaitFor([&] { return server.Received() > 0; }));
    dns.Stop();
    EXPECT_FALSE(dns.Resolve("http://localhost", answers.Callback(), 0));
    ASSERT_TRUE(testsupport::WaitFor([&] { return RequesterLogLines("running false, abort resolve " + url) == 1; },
                                     std::chrono::seconds(30)));
    EXPECT_EQ(answers.Count(), 0u);
    dns.Stop();
  });
}

TEST(DnsFixtureTest, DestroyingDuringABlockedLookupDetaches) {
  InRequesterDnsFixture("timeout:3 attempts:1", [] {
    testsupport::SilentDnsServer server;
    ASSERT_TRUE(server.ok());
    auto answers = std::make_shared<Answers>();
    const std::string url = "http://blocked.invalid";
    {
      request::DnsRequester dns;
      ASSERT_TRUE(dns.Resolve(url, answers->Callback(), 3));
      ASSERT_TRUE(testsupport::WaitFor([&] { return server.Received() > 0; }));
    }
    EXPECT_EQ(RequesterLogLines("DnsResolver block, will detach"), 1u);
    EXPECT_EQ(RequesterLogLines("thread join start"), 0u);
    // The detached thread drops the late completion without calling back.
    ASSERT_TRUE(testsupport::WaitFor([&] { return RequesterLogLines("running false, abort resolve " + url) == 1; },
                                     std::chrono::seconds(30)));
    EXPECT_EQ(answers->Count(), 0u);
  });
}

}  // namespace
