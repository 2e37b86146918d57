// Page keys through the recording key-posting back end, and the dongle sender.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include "PPTMode/SockManager.h"
#include "PPTMode/ppt_event_handler.h"
#include "platform/pointer_events.h"
#include "testsupport/log_file.h"

namespace {

using Kind = platform::RecordingPointerEvents::Kind;

TEST(EventHandlerTest, PageKeysPostDownThenUp) {
  const struct {
    const char* name;
    void (ppt::PPTEventHandler::*op)();
    int32_t key;
  } cases[] = {
      {"PageUp", &ppt::PPTEventHandler::PageUp, 116},
      {"PageDown", &ppt::PPTEventHandler::PageDown, 121},
      {"ExitPPT", &ppt::PPTEventHandler::ExitPPT, 53},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto events = std::make_shared<platform::RecordingPointerEvents>();
    ppt::PPTEventHandler handler(events, "127.0.0.1");
    const size_t named = testsupport::GrepOwnLog(c.name).size();
    (handler.*c.op)();
    const auto calls = events->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, Kind::kKey);
    EXPECT_EQ(calls[0].key, c.key);
    EXPECT_TRUE(calls[0].down);
    EXPECT_EQ(calls[1].kind, Kind::kKey);
    EXPECT_EQ(calls[1].key, c.key);
    EXPECT_FALSE(calls[1].down);
    EXPECT_EQ(testsupport::GrepOwnLog(c.name).size(), named + 1);
    EXPECT_FALSE(testsupport::GrepOwnLog("posted event, key code:" + std::to_string(c.key)).empty());
  }
}

TEST(EventHandlerTest, PostedLineEndsWithALineFeed) {
  auto events = std::make_shared<platform::RecordingPointerEvents>();
  ppt::PPTEventHandler(events, "127.0.0.1").PageDown();
  // The message's own line feed leaves an empty line after it in the log.
  const auto lines = testsupport::ReadOwnLog();
  bool found = false;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].find("posted event, key code:121") != std::string::npos) {
      found = true;
      EXPECT_TRUE(lines[i + 1].empty()) << lines[i + 1];
    }
  }
  EXPECT_TRUE(found);
}

TEST(EventHandlerTest, DestroyingTheHandlerReleasesItsSockManagerOnce) {
  const size_t before = testsupport::GrepOwnLog("SockManager dealloc!").size();
  {
    ppt::PPTEventHandler handler(std::make_shared<platform::RecordingPointerEvents>(), "127.0.0.1");
    EXPECT_EQ(testsupport::GrepOwnLog("SockManager dealloc!").size(), before);
  }
  EXPECT_EQ(testsupport::GrepOwnLog("SockManager dealloc!").size(), before + 1);
}

TEST(SockManagerTest, SendDataDeliversOneDatagram) {
  const int receiver = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(receiver, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(receiver, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  socklen_t len = sizeof(addr);
  ::getsockname(receiver, reinterpret_cast<sockaddr*>(&addr), &len);

  SockManager manager("127.0.0.1");
  ASSERT_TRUE(manager.init());
  manager.sendData({1, 2, 3, 0x7B}, ntohs(addr.sin_port));

  pollfd p{receiver, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 10000), 1);
  uint8_t buffer[64];
  const ssize_t n = ::recv(receiver, buffer, sizeof(buffer), 0);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + std::max<ssize_t>(n, 0)), (std::vector<uint8_t>{1, 2, 3, 0x7B}));
  EXPECT_EQ(::poll(&p, 1, 0), 0);  // one datagram only
  EXPECT_FALSE(testsupport::GrepOwnLog("sockManager send data to dongle").empty());
  ::close(receiver);
}

}  // namespace
