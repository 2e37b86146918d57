#include "bugreport/client/client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "cloud_peer/test_cloud.h"
#include "testsupport/log_file.h"
#include "testsupport/ports.h"
#include "testsupport/temp_dir.h"

namespace bugreport {
namespace {

using namespace std::chrono_literals;
using cloud_peer::CloudOptions;
using cloud_peer::TestCloud;

std::string Origin(const TestCloud& cloud) { return "127.0.0.1:" + std::to_string(cloud.Port()); }

// Accepts one connection on 127.0.0.1, keeps the raw request and answers 200.
class RawServer {
 public:
  RawServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(addr);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
      throw std::runtime_error("raw server");
    }
    port_ = ntohs(addr.sin_port);
    request_ = std::async(std::launch::async, [this] { return Serve(); });
  }
  ~RawServer() { ::close(fd_); }
  uint16_t Port() const { return port_; }
  // Head (up to the blank line) and body of the request.
  std::pair<std::string, std::string> Request() {
    const std::string all = request_.get();
    const size_t end = all.find("\r\n\r\n");
    return {all.substr(0, end + 2), all.substr(end + 4)};
  }

 private:
  std::string Serve() {
    const int conn = ::accept(fd_, nullptr, nullptr);
    if (conn < 0) return "";
    std::string data;
    char buf[65536];
    size_t want = std::string::npos;
    while (want == std::string::npos || data.size() < want) {
      const ssize_t n = ::recv(conn, buf, sizeof(buf), 0);
      if (n <= 0) break;
      data.append(buf, static_cast<size_t>(n));
      const size_t end = data.find("\r\n\r\n");
      if (want == std::string::npos && end != std::string::npos) {
        const size_t cl = data.find("Content-Length: ");
        want = end + 4 + (cl < end ? std::stoull(data.substr(cl + 16)) : 0);
      }
    }
    const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    ::send(conn, reply, sizeof(reply) - 1, MSG_NOSIGNAL);
    ::close(conn);
    return data;
  }
  int fd_ = -1;
  uint16_t port_ = 0;
  std::future<std::string> request_;
};

std::string HeaderValue(const std::string& head, const std::string& name) {
  const size_t pos = head.find("\r\n" + name + ": ");
  if (pos == std::string::npos) return "";
  const size_t from = pos + name.size() + 4;
  return head.substr(from, head.find("\r\n", from) - from);
}

TEST(BugClient, OriginsAndSchemes) {
  TestCloud https(CloudOptions{true});
  TestCloud http;
  https.SetReply("POST", "/j", 200, "ok");
  http.SetReply("POST", "/j", 200, "ok");
  struct Case {
    std::string host;
    Protocol protocol;
    TestCloud* cloud;
  };
  for (const Case& c : {Case{https.BaseUrl(), kHttp, &https}, Case{Origin(https), kHttps, &https},
                        Case{Origin(http), kHttp, &http}, Case{http.BaseUrl(), kHttps, &http}}) {
    Client client(c.host, c.protocol, https.CaFile());
    const HttpResult r = client.PostJson("/j", "{}");
    EXPECT_EQ(r.status, 0) << c.host;
    EXPECT_EQ(r.body, "ok") << c.host;
  }
  EXPECT_EQ(https.Count("POST", "/j"), 2u);
  EXPECT_EQ(http.Count("POST", "/j"), 2u);
  EXPECT_TRUE(testsupport::GrepOwnLog("disable server certificate verification").empty());
}

TEST(BugClient, HttpsNeedsTheRightCa) {
  TestCloud https(CloudOptions{true});
  https.SetReply("POST", "/j", 200, "ok");
  struct Case {
    std::string ca;
    const char* error;
  };
  for (const Case& c : {Case{"", "SSLServerVerification"}, Case{"/nonexistent/ca.pem", ""}}) {
    Client client(https.BaseUrl(), kHttps, c.ca);
    EXPECT_EQ(client.PostJson("/j", "{}").status, -1) << c.ca;
  }
  EXPECT_EQ(testsupport::GrepOwnLog("msg: SSLServerVerification").size(), 1u);
  EXPECT_EQ(https.Count("POST", "/j"), 0u);
}

TEST(BugClient, StatusBodyAndHeaders) {
  TestCloud cloud;
  cloud.SetReply("POST", "/ok", 200, "{\"a\":1}");
  cloud.SetReply("POST", "/bad", 500, "boom", "text/plain");
  Client client(cloud.BaseUrl(), kHttp);
  client.SetHeaderItem("x-auth-time", "1");
  client.SetHeaderItem("X-Auth-Time", "2");
  const HttpResult ok = client.PostJson("/ok", "{\"k\":\"v\"}");
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.body, "{\"a\":1}");
  const HttpResult bad = client.PostJson("/bad", "{}");
  EXPECT_EQ(bad.status, 500);
  EXPECT_EQ(bad.body, "boom");
  const auto requests = cloud.Requests("POST", "/ok");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].headers.count("X-Auth-Time") + requests[0].headers.count("x-auth-time"), 1u);
  EXPECT_EQ(requests[0].Header("x-auth-time"), "2");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
  EXPECT_EQ(requests[0].body, "{\"k\":\"v\"}");
}

TEST(BugClient, NoResponseNamesTheError) {
  {
    Client client("127.0.0.1:" + std::to_string(testsupport::ClosedPort()), kHttp);
    EXPECT_EQ(client.PostJson("/x", "{}").status, -1);
  }
  EXPECT_EQ(testsupport::GrepOwnLog("http res is nullptr, ec: 2, msg: Connection").size(), 1u);

  TestCloud cloud;
  cloud.SetReply("POST", "/stall", 200, "late");
  cloud.SetMode("POST", "/stall", TestCloud::Mode::kStall);
  ClientOptions fast;
  fast.read_timeout = 300ms;
  Client slow(cloud.BaseUrl(), kHttp, "", fast);
  EXPECT_EQ(slow.PostJson("/stall", "{}").status, -1);
  EXPECT_EQ(testsupport::GrepOwnLog("msg: Read").size(), 1u);

  testsupport::FullListener full;
  ClientOptions connect;
  connect.connect_timeout = 300ms;
  Client unanswered("127.0.0.1:" + std::to_string(full.Port()), kHttp, "", connect);
  EXPECT_EQ(unanswered.PostJson("/x", "{}").status, -1);
  EXPECT_EQ(testsupport::GrepOwnLog("msg: ConnectionTimeout").size(), 1u);
}

TEST(BugClient, PostFileStreamsMultipart) {
  testsupport::TempDir dir;
  struct Case {
    std::string name;
    std::string content;
  };
  for (const Case& c : {Case{"x.zip", std::string("PK\0\x01\r\n--binary", 14) + std::string(200000, 'z')}, Case{"empty.zip", ""}}) {
    const std::string path = dir.path() + "/" + c.name;
    std::ofstream(path, std::ios::binary) << c.content;
    RawServer server;
    Client client("127.0.0.1:" + std::to_string(server.Port()), kHttp);
    const HttpResult r = client.PostFile("/up", path);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.body, "ok");
    const auto request = server.Request();
    const std::string type = HeaderValue(request.first, "Content-Type");
    const std::string prefix = "multipart/form-data; boundary=";
    ASSERT_EQ(type.compare(0, prefix.size(), prefix), 0) << type;
    const std::string b = type.substr(prefix.size());
    const std::string head = "--" + b + "\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\n" + c.name + "\r\n--" + b +
                             "\r\nContent-Disposition: form-data; name=\"message\"\r\n\r\nlog file\r\n--" + b +
                             "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + c.name +
                             "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
    const std::string tail = "\r\n--" + b + "--\r\n";
    EXPECT_EQ(request.second, head + c.content + tail) << c.name;
    EXPECT_EQ(HeaderValue(request.first, "Content-Length"), std::to_string(head.size() + c.content.size() + tail.size()));
  }
}

TEST(BugClient, CloudParsesBothMultipartForms) {
  testsupport::TempDir dir;
  const std::string path = dir.path() + "/log_collection.zip";
  std::ofstream(path, std::ios::binary) << "zipbytes";
  TestCloud cloud;
  cloud.SetReply("POST", "/f", 200, "");
  Client client(cloud.BaseUrl(), kHttp);
  EXPECT_EQ(client.PostFile("/f", path).status, 0);
  EXPECT_EQ(client.PostFileString("/f", std::string("zip fail\0hidden", 15), "error_reason.txt").status, 0);
  const auto requests = cloud.Requests("POST", "/f");
  ASSERT_EQ(requests.size(), 2u);
  struct Expect {
    const char* name;
    const char* content;
  };
  const Expect expects[] = {{"log_collection.zip", "zipbytes"}, {"error_reason.txt", "zip fail"}};
  for (size_t i = 0; i < 2; ++i) {
    const auto& files = requests[i].files;
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files.at("name").content, expects[i].name);
    EXPECT_EQ(files.at("message").content, "log file");
    EXPECT_EQ(files.at("file").filename, expects[i].name);
    EXPECT_EQ(files.at("file").content_type, "application/octet-stream");
    EXPECT_EQ(files.at("file").content, expects[i].content);
  }

  EXPECT_EQ(client.PostFile("/f", dir.path() + "/missing.zip").status, -1205);
  EXPECT_EQ(testsupport::GrepOwnLog("open file [" + dir.path() + "/missing.zip] error").size(), 1u);
  EXPECT_EQ(cloud.Count("POST", "/f"), 2u);
}

}  // namespace
}  // namespace bugreport
