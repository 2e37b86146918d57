// The engine over real loopback sockets against the scripted responder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <set>

#include "kvlog/log_fmt.h"
#include "mdns_discovery/mdns_discovery.h"
#include "mdns_interface/zeroconf/zeroconf.h"
#include "mdns_peer/mdns_responder.h"
#include "mdns_peer/packet_builder.h"
#include "testsupport/child_process.h"
#include "testsupport/log_file.h"

namespace {

using mdns_discovery::MdnsDeviceInfo;
using mdns_discovery::NetworkInterfaceInfo;
using mdns_peer::Bytes;

const char kService[] = "_zentormobile._tcp.local";

std::vector<NetworkInterfaceInfo> Loopbacks(std::initializer_list<const char*> ips) {
  std::vector<NetworkInterfaceInfo> list;
  for (const char* ip : ips) list.push_back({"lo", ip, "255.0.0.0", ""});
  return list;
}

class EngineNetTest : public ::testing::Test {
 protected:
  // Aims default engines at the responder from 127.0.0.1/.2/.3.
  void Target(std::vector<NetworkInterfaceInfo> list) {
    target_.reset();
    target_ = std::make_unique<mdns_discovery::ScopedMdnsTarget>(std::move(list), responder_.Ip(), responder_.Port());
  }
  void SetUp() override { Target(Loopbacks({"127.0.0.1", "127.0.0.2", "127.0.0.3"})); }

  std::vector<MdnsDeviceInfo> Query(int expected_result = 0, uint32_t budget = 300) {
    mdns_discovery::MdnsDiscovery engine;
    std::vector<MdnsDeviceInfo> out;
    EXPECT_EQ(engine.SyncMdnsQuerry(kService, out, budget), expected_result);
    return out;
  }

  mdns_peer::MdnsResponder responder_;
  std::unique_ptr<mdns_discovery::ScopedMdnsTarget> target_;
};

TEST_F(EngineNetTest, QueryBytesComeFromTheInterfaceAddress) {
  Target(Loopbacks({"127.0.0.1", "127.0.0.2"}));
  Query();
  const Bytes expected = mdns_peer::Concat({{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},
                                            {13},
                                            Bytes{'_', 'z', 'e', 'n', 't', 'o', 'r', 'm', 'o', 'b', 'i', 'l', 'e'},
                                            {4, '_', 't', 'c', 'p', 5, 'l', 'o', 'c', 'a', 'l', 0},
                                            {0x00, 0x0C, 0x80, 0x01}});
  ASSERT_EQ(expected.size(), 42u);
  auto queries = responder_.Queries();
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0].data, expected);
  EXPECT_EQ(queries[0].source_ip, "127.0.0.2");
}

TEST_F(EngineNetTest, ReceiverFieldsArriveFromEachInterface) {
  for (bool compressed : {false, true}) {
    mdns_peer::ReceiverAnswer answer;
    answer.compressed = compressed;
    responder_.SetAnswers({mdns_peer::BuildReceiverAnswer(answer)});
    auto out = Query();
    ASSERT_EQ(out.size(), 2u) << compressed;
    EXPECT_EQ(out[0].local_ip, "127.0.0.2");
    EXPECT_EQ(out[1].local_ip, "127.0.0.3");
    for (const auto& d : out) {
      EXPECT_EQ(d.host, "panel-a");
      EXPECT_EQ(d.port, 7382);
      EXPECT_EQ(d.ip, "192.0.2.10");
      EXPECT_EQ(d.name, "Meeting-Room");
      EXPECT_EQ(d.pin_code, "AB12CD");
      EXPECT_EQ(d.bssid, "A4:5E:60:01:02:0C");
      EXPECT_TRUE(d.support_multiple);
      EXPECT_EQ(d.receiver_app_version, "5.2.1");
      EXPECT_EQ(d.password, "c2NyYW1ibGVk");
      EXPECT_EQ(d.device_type, "box");
    }
  }
}

struct ScriptCase {
  const char* what;
  std::vector<Bytes> answers;
  std::set<std::string> only;
  std::vector<std::string> local_ips;
};

Bytes Answer(const std::string& ip, const std::string& instance = "Panel-A") {
  mdns_peer::ReceiverAnswer a;
  a.ip = ip;
  a.instance = instance;
  a.txt = {{"bssid", "x"}};
  return mdns_peer::BuildReceiverAnswer(a);
}

TEST_F(EngineNetTest, ScriptedResponses) {
  const std::vector<ScriptCase> cases = {
      {"answers only 127.0.0.2", {Answer("192.0.2.10")}, {"127.0.0.2"}, {"127.0.0.2"}},
      {"A address of a listed interface", {Answer("127.0.0.3")}, {}, {}},
      {"silent", {}, {}, {}},
      {"answers twice", {Answer("192.0.2.10"), Answer("192.0.2.11")}, {"127.0.0.3"}, {"127.0.0.3", "127.0.0.3"}},
      {"junk then an answer",
       {Bytes{1, 2, 3}, Bytes(1600, 0xC0), mdns_peer::PacketBuilder(0x8000).Build(), Answer("192.0.2.10")},
       {"127.0.0.2"},
       {"127.0.0.2"}},
  };
  for (const auto& c : cases) {
    responder_.SetAnswers(c.answers);
    responder_.AnswerOnly(c.only);
    const size_t before = responder_.Queries().size();
    std::vector<std::string> local_ips;
    for (const auto& d : Query()) local_ips.push_back(d.local_ip);
    EXPECT_EQ(local_ips, c.local_ips) << c.what;
    EXPECT_EQ(responder_.Queries().size(), before + 2) << c.what;
  }
}

// A TXT string holds at most 255 bytes, so the longest bssid on the wire is
// 249 characters; the cut at 255 is covered by the engine loop test.
TEST_F(EngineNetTest, LongestBssidIsUpperCasedWhole) {
  mdns_peer::ReceiverAnswer answer;
  answer.txt = {{"bssid", std::string(249, 'f')}};
  responder_.SetAnswers({mdns_peer::BuildReceiverAnswer(answer)});
  responder_.AnswerOnly({"127.0.0.2"});
  auto out = Query();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].bssid, std::string(249, 'F'));
}

// Replaces one socket call by a failure with the given error number.
struct FailCase {
  const char* step;
  int code;
  std::string logged;
};

Zeroconf::Detail::SocketCalls Failing(const std::string& step, int code) {
  Zeroconf::Detail::SocketCalls calls;
  auto fail = [code] {
    errno = code;
    return -1;
  };
  if (step == "create") calls.socket = [fail](int, int, int) { return fail(); };
  if (step == "broadcast") calls.setsockopt = [fail](int, int, int, const void*, socklen_t) { return fail(); };
  if (step == "send") {
    calls.sendto = [fail](int, const void*, size_t, int, const sockaddr*, socklen_t) -> ssize_t { return fail(); };
  }
  if (step == "wait") calls.poll = [fail](pollfd*, unsigned long, int) { return fail(); };
  if (step == "receive") {
    calls.poll = [](pollfd*, unsigned long, int) { return 1; };
    calls.recvfrom = [fail](int, void*, size_t, int, sockaddr*, socklen_t*) -> ssize_t { return fail(); };
  }
  return calls;
}

TEST_F(EngineNetTest, SocketFailuresEndTheQueryWith3) {
  const std::vector<FailCase> cases = {
      {"create", EMFILE, "zeroconfg error Failed to create socket with code 24"},
      {"broadcast", EACCES, "zeroconfg error Failed to set socket option SO_BROADCAST with code 13"},
      {"send", ENETUNREACH, "zeroconfg error Failed to send the query with code 101"},
      {"wait", EINTR, "zeroconfg error Failed to wait on socket with code 4"},
      {"receive", ECONNREFUSED, "zeroconfg error Failed to receive with code 111"},
  };
  responder_.SetAnswers({Answer("192.0.2.10")});
  for (const auto& c : cases) {
    Zeroconf::Detail::SocketCalls calls = Failing(c.step, c.code);
    // Every socket opened is closed again, whichever step failed.
    auto opened = std::make_shared<std::vector<int>>();
    auto closed = std::make_shared<std::vector<int>>();
    if (std::string(c.step) != "create") {
      calls.socket = [opened](int d, int t, int p) {
        int fd = ::socket(d, t, p);
        opened->push_back(fd);
        return fd;
      };
    }
    calls.close = [closed](int fd) {
      closed->push_back(fd);
      return ::close(fd);
    };
    {
      Zeroconf::Detail::ScopedSocketCalls scoped(calls);
      EXPECT_TRUE(Query(3).empty()) << c.step;
    }
    EXPECT_EQ(testsupport::GrepOwnLog(c.logged).size(), 1u) << c.step;
    EXPECT_EQ(*closed, *opened) << c.step;
  }
}

TEST_F(EngineNetTest, BindFailureStillSends) {
  Target(Loopbacks({"127.0.0.2"}));
  Zeroconf::Detail::SocketCalls calls;
  calls.bind = [](int, const sockaddr*, socklen_t) {
    errno = EADDRNOTAVAIL;
    return -1;
  };
  Zeroconf::Detail::ScopedSocketCalls scoped(calls);
  Query();
  EXPECT_EQ(testsupport::GrepOwnLog("zeroconfg warning bind addr fail").size(), 1u);
  EXPECT_TRUE(responder_.WaitForQueries(1));
}

TEST_F(EngineNetTest, FailingSendOnSecondInterfaceKeepsFirstDevices) {
  Target(Loopbacks({"127.0.0.2", "127.0.0.3", "127.0.0.4"}));
  responder_.SetAnswers({Answer("192.0.2.10")});
  auto sends = std::make_shared<std::atomic<int>>(0);
  Zeroconf::Detail::SocketCalls calls;
  calls.sendto = [sends](int fd, const void* buf, size_t len, int flags, const sockaddr* to,
                         socklen_t tolen) -> ssize_t {
    if (++*sends == 2) {
      errno = ENETDOWN;
      return -1;
    }
    return ::sendto(fd, buf, len, flags, to, tolen);
  };
  Zeroconf::Detail::ScopedSocketCalls scoped(calls);
  auto out = Query(3);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].local_ip, "127.0.0.2");
  EXPECT_EQ(*sends, 2);
  auto queries = responder_.Queries();
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0].source_ip, "127.0.0.2");
}

TEST(EngineLimitTest, SocketCreationFailsWhenOpenFilesAreUsedUp) {
  auto result = testsupport::RunInChild({}, [] {
    // The first line builds the logger, and UndefinedBehaviorSanitizer's type
    // check reads new objects' memory through a pipe: log once while
    // descriptors are still free.
    KVLOGE("EngineLimitTest", "before the open-file limit");
    rlimit limit{32, 32};
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    while (::open("/dev/null", O_RDONLY) >= 0) {
    }
    int seen = 0;
    Zeroconf::Detail::SocketCalls calls;
    calls.socket = [&seen](int d, int t, int p) {
      int fd = ::socket(d, t, p);
      if (fd < 0) seen = errno;
      return fd;
    };
    Zeroconf::Detail::ScopedSocketCalls scoped(calls);
    std::vector<Zeroconf::Detail::mdns_responce> out;
    EXPECT_FALSE(Zeroconf::Detail::Resolve(kService, "127.0.0.2", "255.0.0.0", 0, &out));
    EXPECT_EQ(seen, 24);
  });
  EXPECT_TRUE(result.Ok()) << result.out << result.err;
}

}  // namespace
