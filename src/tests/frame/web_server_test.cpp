#include "utils/web_server/web_server.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "frame/raw_http.h"
#include "testsupport/ports.h"
#include "testsupport/wait.h"

namespace {

using frametest::ConnectTo;
using frametest::Exchange;
using frametest::ReadReplies;
using frametest::ReadUntilClosed;
using frametest::SendAll;

void SetUpRoutes(utils::WebServer& server) {
  utils::WebCors cors;
  cors.enabled = true;
  cors.allow_credentials = true;
  server.Cors(cors).Route("/web_open", {"GET"}, [](const utils::WebRequest&) {
    return utils::WebResponse{200, "R.1.2.3.4-main"};
  });
}

const char* const kCorsHeaders[] = {"Access-Control-Allow-Origin: *\r\n", "Access-Control-Allow-Methods: *\r\n",
                                    "Access-Control-Allow-Headers: *\r\n",
                                    "Access-Control-Allow-Credentials: true\r\n"};

std::string Body(const std::string& reply) {
  const size_t at = reply.find("\r\n\r\n");
  return at == std::string::npos ? "" : reply.substr(at + 4);
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Requests through the parser and the routes, without a socket.
TEST(WebServerBytes, RequestsAndReplies) {
  utils::WebServer server;
  SetUpRoutes(server);
  struct Case {
    const char* name;
    std::string request;
    const char* status;  // "" for no reply at all
    std::string body;
    bool cors;
  };
  const std::string big_header = "GET /web_open HTTP/1.1\r\nX-Fill: " + std::string(9000, 'a') + "\r\n\r\n";
  const Case cases[] = {
      {"get", "GET /web_open HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200 OK", "R.1.2.3.4-main", true},
      {"get with query", "GET /web_open?cb=1 HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK", "R.1.2.3.4-main", true},
      {"head", "HEAD /web_open HTTP/1.1\r\n\r\n", "HTTP/1.1 200 OK", "", true},
      {"post", "POST /web_open HTTP/1.1\r\nContent-Length: 2\r\n\r\nhi", "HTTP/1.1 405 Method Not Allowed", "", true},
      {"other path", "GET /other HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found", "", true},
      {"prefix is no match", "GET /web_open/x HTTP/1.1\r\n\r\n", "HTTP/1.1 404 Not Found", "", true},
      {"preflight", "OPTIONS /web_open HTTP/1.1\r\nOrigin: http://a\r\n\r\n", "HTTP/1.1 204 No Content", "", true},
      {"bad request line", "GARBAGE\r\n\r\n", "HTTP/1.1 400 Bad Request", "", true},
      {"bad header", "GET /web_open HTTP/1.1\r\nNo colon here\r\n\r\n", "HTTP/1.1 400 Bad Request", "", true},
      {"bad version", "GET /web_open HTTP/9\r\n\r\n", "HTTP/1.1 400 Bad Request", "", true},
      {"header block over 8 KiB", big_header, "HTTP/1.1 400 Bad Request", "", true},
      {"incomplete", "GET /web_open HTTP/1.1\r\nHost:", "", "", false},
      {"empty", "", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string reply = server.HandleBytes(c.request);
    if (c.status[0] == '\0') {
      EXPECT_EQ(reply, "");
      continue;
    }
    EXPECT_EQ(reply.rfind(std::string(c.status) + "\r\n", 0), 0u) << reply;
    EXPECT_EQ(Body(reply), c.body);
    for (const char* header : kCorsHeaders) EXPECT_EQ(Count(reply, header), c.cors ? 1u : 0u) << header;
    EXPECT_EQ(reply.find("R.1.2.3.4-main") != std::string::npos, !c.body.empty());
  }
  // HEAD keeps the length of the GET reply.
  EXPECT_NE(server.HandleBytes("HEAD /web_open HTTP/1.1\r\n\r\n").find("Content-Length: 14\r\n"), std::string::npos);
}

TEST(WebServerBytes, PipelinedRequestsAndTheEndOfAConnection) {
  utils::WebServer server;
  SetUpRoutes(server);
  const std::string get = "GET /web_open HTTP/1.1\r\n\r\n";
  EXPECT_EQ(Count(server.HandleBytes(get + get + get), "200 OK"), 3u);
  // A request that closes the connection, or a malformed one, ends the stream.
  EXPECT_EQ(Count(server.HandleBytes("GET /web_open HTTP/1.1\r\nConnection: close\r\n\r\n" + get), "200 OK"), 1u);
  EXPECT_EQ(Count(server.HandleBytes("GET /web_open HTTP/1.0\r\n\r\n" + get), "200 OK"), 1u);
  const std::string after_bad = server.HandleBytes(get + "BAD\r\n\r\n" + get);
  EXPECT_EQ(Count(after_bad, "200 OK"), 1u);
  EXPECT_EQ(Count(after_bad, "400 Bad Request"), 1u);
}

// A running server on a loopback port.
class WebServerSocket : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUpRoutes(server_);
    server_.Port(0).Concurrency(2).IdleTimeoutMs(10000);
    thread_ = std::thread([this] { server_.Run(); });
    ASSERT_TRUE(testsupport::WaitFor([this] { return server_.BoundPort() != 0; }));
    port_ = server_.BoundPort();
  }
  void TearDown() override {
    server_.Stop();
    if (thread_.joinable()) thread_.join();
  }

  utils::WebServer server_;
  std::thread thread_;
  uint16_t port_ = 0;
};

TEST_F(WebServerSocket, ServesAndBindsLoopbackOnly) {
  EXPECT_EQ(server_.BoundAddress(), "127.0.0.1");
  const std::string reply = frametest::Get(port_, "/web_open");
  EXPECT_EQ(reply.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << reply;
  EXPECT_EQ(Body(reply), "R.1.2.3.4-main");
  // Another loopback address of the host does not reach it.
  EXPECT_EQ(ConnectTo(port_, "127.0.0.2"), -1);
}

TEST_F(WebServerSocket, KeepAliveServesSeveralRequests) {
  const int fd = ConnectTo(port_);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(SendAll(fd, "GET /web_open HTTP/1.1\r\n\r\nGET /other HTTP/1.1\r\n\r\n"));
  const std::string replies = ReadReplies(fd, 2);
  EXPECT_EQ(Count(replies, "200 OK"), 1u);
  EXPECT_EQ(Count(replies, "404 Not Found"), 1u);
  ::close(fd);
}

TEST_F(WebServerSocket, BadRequestsAreAnsweredAndClosedThenTheNextIsServed) {
  const std::string bad[] = {
      "NOT HTTP AT ALL\r\n\r\n",
      "GET /web_open HTTP/1.1\r\nBad Header Line\r\n\r\n",
      "GET /web_open HTTP/1.1\r\nX-Fill: " + std::string(9000, 'a') + "\r\n\r\n",
  };
  for (const std::string& request : bad) {
    SCOPED_TRACE(request.substr(0, 30));
    const int fd = ConnectTo(port_);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(SendAll(fd, request));
    bool closed = false;
    const std::string reply = ReadUntilClosed(fd, &closed);
    ::close(fd);
    EXPECT_EQ(reply.rfind("HTTP/1.1 400 Bad Request\r\n", 0), 0u) << reply;
    EXPECT_TRUE(closed);
    EXPECT_EQ(Body(frametest::Get(port_, "/web_open")), "R.1.2.3.4-main");
  }
}

TEST(WebServerRun, TakenPortThrowsTheSystemError) {
  testsupport::OpenListener taken;
  utils::WebServer server;
  SetUpRoutes(server);
  server.Port(taken.Port());
  try {
    server.Run();
    FAIL() << "Run returned";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code().value(), EADDRINUSE);
  }
  EXPECT_EQ(server.BoundPort(), 0);
}

TEST(WebServerRun, StopBeforeRunReturnsAtOnce) {
  utils::WebServer server;
  SetUpRoutes(server);
  server.Port(0).Concurrency(4);
  server.Stop();
  server.Run();
  EXPECT_EQ(server.BoundPort(), 0);
}

}  // namespace
