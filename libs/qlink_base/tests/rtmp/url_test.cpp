#include <arpa/inet.h>

#include <gtest/gtest.h>

#include <string>

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_dns.h"
#include "base/deps/rtmp/rtmp_url.h"
#include "source_hooks.h"
#include "testsupport/dns_fixture.h"
#include "testsupport/namespaces.h"
#include "../utils/log_capture.h"

namespace {

struct Parsed {
  int ret = 0;
  std::string schema = "-";
  std::string host = "-";
  std::string app = "-";
  std::string stream = "-";
  unsigned int port = 7;
  std::string param = "p=1";
};

Parsed Parse(const std::string& url) {
  Parsed p;
  p.ret = rtmp::DiscoveryUrl(url, p.schema, p.host, p.app, p.stream, p.port, p.param);
  return p;
}

bool Logged(const std::string& prefix, int level) {
  for (const auto& line : qlinktest::Captured())
    if (line.text.rfind(prefix, 0) == 0 && line.level == level) return true;
  return false;
}

class QlinkRtmpUrl : public ::testing::Test {
 protected:
  void SetUp() override {
    nub::Log::setLevel(0);
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
    mo::probe::setRemoteLogObserver(&qlinktest::CaptureFull);
  }
  void TearDown() override {
    mo::probe::setRemoteLogObserver(nullptr);
    nub::Log::setLogCallback(nullptr, "");
  }
};

TEST_F(QlinkRtmpUrl, SplitsWithoutLookups) {
  struct Case {
    const char* url;
    const char* schema;
    const char* host;
    unsigned int port;
    const char* app;
    const char* stream;
  } const cases[] = {
      {"rtmp://10.1.2.3/live/room1", "rtmp", "10.1.2.3", 1935, "live", "room1"},
      {"rtmp://media.example.invalid:19350/live/room1", "rtmp", "media.example.invalid", 19350, "live", "room1"},
      {"rtmp://10.1.2.3/live", "rtmp", "10.1.2.3", 1935, "", "live"},
      {"rtmp://10.1.2.3/a/b/c", "rtmp", "10.1.2.3", 1935, "a/b", "c"},
      {"rtmp://10.1.2.3/live/", "rtmp", "10.1.2.3", 1935, "live", ""},
      {"rtmp://10.1.2.3/live/s?token=x", "rtmp", "10.1.2.3", 1935, "live", "s?token=x"},
      {"rtmps://10.0.0.200:443/app/s", "rtmps", "10.0.0.200", 443, "app", "s"},
      {"x://1.2.3.4:1/a/b", "x", "1.2.3.4", 1, "a", "b"},
  };
  const unsigned long lookups = net::Hostent::resolverStarts();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const Parsed p = Parse(c.url);
    EXPECT_EQ(p.ret, 0);
    EXPECT_EQ(p.schema, c.schema);
    EXPECT_EQ(p.host, c.host);
    EXPECT_EQ(p.port, c.port);
    EXPECT_EQ(p.app, c.app);
    EXPECT_EQ(p.stream, c.stream);
    EXPECT_EQ(p.param, "p=1");  // never taken from the URL
  }
  EXPECT_EQ(net::Hostent::resolverStarts(), lookups);
  // The stream name and the parameters carry the key: masked.
  EXPECT_TRUE(Logged("url:rtmp://10.1.2.3/live/***", nub::LOG_INFO));
  EXPECT_TRUE(Logged("discovery schema:rtmp,  host:10.1.2.3,  port:1935,  app:live, stream:***, param:***",
                     nub::LOG_INFO));
}

TEST(QlinkRtmpLogUrl, ShowsSchemeHostPortAndApplicationOnly) {
  struct Case {
    const char* url;
    const char* shown;
  } const cases[] = {
      {"rtmp://10.1.2.3/live/room1", "rtmp://10.1.2.3/live/***"},
      {"rtmp://10.1.2.3:19350/live/key?token=x", "rtmp://10.1.2.3:19350/live/***"},
      {"rtmp://10.1.2.3/live", "rtmp://10.1.2.3/***"},
      {"rtmp://10.1.2.3/live/", "rtmp://10.1.2.3/live/"},
      {"rtmp://10.1.2.3/a/b/c", "rtmp://10.1.2.3/a/b/***"},
      {"rtmp://10.1.2.3/live?key=x/room1", "rtmp://10.1.2.3/live?***"},
      {"rtmp://10.1.2.3?key=x", "rtmp://10.1.2.3?***"},
      {"rtmp://user:secret@10.1.2.3/live/room1", "rtmp://***@10.1.2.3/live/***"},
      {"rtmp://10.1.2.3", "rtmp://10.1.2.3"},
      {"10.1.2.3/live/room1", "***"},
      {"live/key?x=1://10.1.2.3/a/b", "***"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(rtmp::LogUrl(c.url), c.shown) << c.url;
}

TEST(QlinkRtmpLogUrl, StreamNamesAndTheirPartsAreMaskedInText) {
  EXPECT_EQ(rtmp::MaskStreamName("publishing key-1234?auth=5678 now", "key-1234?auth=5678"), "publishing *** now");
  EXPECT_EQ(rtmp::MaskStreamName("k:key-1234 a:auth=5678", "key-1234?auth=5678"), "k:*** a:***");
  EXPECT_EQ(rtmp::MaskStreamName("key-1234key-1234", "key-1234"), "******");
  // Too short to hide anything: other text stays readable.
  EXPECT_EQ(rtmp::MaskStreamName("status s", "s"), "status s");
  EXPECT_EQ(rtmp::MaskStreamName("text", ""), "text");
}

// Every line the parser writes, for URLs whose stream name, query or user
// information carries a secret, at every level.
TEST_F(QlinkRtmpUrl, NoLineHoldsTheStreamKey) {
  struct Case {
    const char* url;
    int ret;
    const char* line;  // written, with the secret masked
  } const cases[] = {
      {"rtmp://10.1.2.3:1935/live/key-9d41f0c2?auth=77b1e5", 0,
       "discovery schema:rtmp,  host:10.1.2.3,  port:1935,  app:live, stream:***, param:***"},
      {"rtmp://10.1.2.3/live/key-9d41f0c2", 0, "url:rtmp://10.1.2.3/live/***"},
      {"rtmp://10.1.2.3:abc/live?key-9d41f0c2/room", -1, "get host failed. url:live?*** port:0"},
      {"rtmp://user:key-9d41f0c2@10.1.2.3/live/room", -1, "url:rtmp://***@10.1.2.3/live/***"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const size_t before = qlinktest::Captured().size();
    const size_t beforeFull = qlinktest::CapturedFull().size();
    EXPECT_EQ(Parse(c.url).ret, c.ret);
    const auto lines = qlinktest::Captured();
    bool found = false;
    for (size_t i = before; i < lines.size(); ++i) found = found || lines[i].text == c.line;
    EXPECT_TRUE(found) << c.line;
    const auto full = qlinktest::CapturedFull();
    EXPECT_GT(full.size(), beforeFull);
    for (size_t i = beforeFull; i < full.size(); ++i) {
      EXPECT_EQ(full[i].find("key-9d41f0c2"), std::string::npos) << full[i];
      EXPECT_EQ(full[i].find("77b1e5"), std::string::npos) << full[i];
    }
  }
}

TEST_F(QlinkRtmpUrl, FailuresSayWhy) {
  struct Case {
    const char* url;
    const char* log;
    const char* schema;  // what is filled before the failure
    const char* host;
  } const cases[] = {
      {"rtmp://10.1.2.3:abc/live/room1", "get host failed. url:live port:0", "rtmp", "10.1.2.3"},
      {"rtmp://10.1.2.3:0/live/room1", "get host failed. url:live port:0", "rtmp", "10.1.2.3"},
      {"rtmp://:1935/live/room1", "get host failed. url:live port:1935", "rtmp", ""},
      {"rtmp:///live/room1", "get host failed. url:live port:1935", "rtmp", ""},
      {"rtmp://10.1.2.3", "not found host.", "rtmp", "-"},
      {"10.1.2.3/live/room1", "not found schema.", "-", "-"},
      {"", "not found schema.", "-", "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const Parsed p = Parse(c.url);
    EXPECT_EQ(p.ret, -1);
    EXPECT_TRUE(Logged(c.log, nub::LOG_ERROR));
    EXPECT_EQ(p.schema, c.schema);
    EXPECT_EQ(p.host, c.host);
    EXPECT_EQ(p.app, "-");
  }
}

// Host names resolve through a private hosts file inside a network namespace
// whose resolver asks only 127.0.0.1.
TEST_F(QlinkRtmpUrl, HostNamesResolveToDottedText) {
  const auto r = testsupport::RunInNamespaces({}, [] {
    nub::Log::setLevel(0);
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
    net::LocalDNS::setWaitMs(30000);
    ASSERT_EQ(testsupport::BindMountText("127.0.0.1 localhost\n10.0.0.200 media.test\n", "/etc/hosts"), "");
    ASSERT_EQ(testsupport::UseLoopbackResolver(), "");

    EXPECT_EQ(rtmp::GetHostByDomain("media.test"), "10.0.0.200");
    EXPECT_EQ(rtmp::GetHostByDomain("missing.test"), "");
    EXPECT_EQ(rtmp::GetHostByDomain(""), "");

    Parsed p = Parse("rtmp://media.test/live/room1");
    EXPECT_EQ(p.ret, 0);
    EXPECT_EQ(p.host, "10.0.0.200");
    EXPECT_EQ(p.port, 1935u);
    EXPECT_TRUE(Logged("get host by domain:media.test host:10.0.0.200", nub::LOG_INFO));

    p = Parse("rtmp://missing.test/live/room1");
    EXPECT_EQ(p.ret, -1);
    EXPECT_EQ(p.host, "");
    EXPECT_TRUE(Logged("get host failed. url:live port:1935", nub::LOG_ERROR));
  });
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
}

}  // namespace
