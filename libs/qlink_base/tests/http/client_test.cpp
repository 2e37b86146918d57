// The request functions and the connection pool against the scripted
// server, openssl s_server and nginx.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../utils/log_capture.h"
#include "base/deps/http/http_client.h"
#include "base/deps/http/http_pool.h"
#include "httppeer/scripted_http_server.h"
#include "testsupport/child_process.h"
#include "testsupport/ports.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"

using namespace ms::ehttp;
using httppeer::Reply;
using httppeer::Response;
using httppeer::ScriptedHttpServer;

namespace {

int64_t g_http_now = 1000000;
int64_t FakeHttpNow() { return g_http_now; }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool Logged(const std::string& part) {
  for (const auto& line : qlinktest::CapturedTexts()) {
    if (Contains(line, part)) return true;
  }
  return false;
}

class QlinkHttpClient : public ::testing::Test {
 protected:
  void SetUp() override {
    HttpClient::SetPoolSize(64);
    HttpClient::SetExpire(0);
    HttpClient::SetTimeout(3000);
    HttpClient::SetCaFile("");
    HttpPool::setClock(FakeHttpNow);
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
  }
  void TearDown() override {
    nub::Log::setLogCallback(nullptr, "");
    HttpPool::setClock(nullptr);
    HttpClient::SetExpire(0);
    HttpClient::SetTimeout(3000);
    HttpClient::SetCaFile("");
  }
};

}  // namespace

TEST_F(QlinkHttpClient, Setters) {
  struct Case {
    int (*set)(int);
    int in;
    int stored;
  } const cases[] = {
      {HttpClient::SetPoolSize, 0, 64}, {HttpClient::SetPoolSize, -3, 64}, {HttpClient::SetPoolSize, 5, 5},
      {HttpClient::SetExpire, -5, 10},  {HttpClient::SetExpire, 0, 0},      {HttpClient::SetExpire, 30, 30},
      {HttpClient::SetTimeout, -1, 3000}, {HttpClient::SetTimeout, 0, 0},   {HttpClient::SetTimeout, 250, 250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(c.set(c.in), c.stored);
  }
  EXPECT_EQ(HttpPool::Instance().poolSize(), 5);
  EXPECT_EQ(HttpPool::Instance().expire(), 30);
  EXPECT_EQ(HttpPool::Instance().timeout(), 250);
}

TEST_F(QlinkHttpClient, WithoutReuseEveryRequestHasItsOwnConnection) {
  // The defaults, then reuse switched on and off again.
  for (bool toggled : {false, true}) {
    SCOPED_TRACE(toggled);
    if (toggled) {
      HttpClient::SetExpire(30);
      HttpClient::SetExpire(0);
    }
    ScriptedHttpServer server;
    server.Script({Reply::Send(Response(200, "ok"))});
    for (int i = 0; i < 2; ++i) {
      HttpStrRsp rsp;
      ASSERT_TRUE(HttpClient::Get(server.Url("/"), rsp));
      EXPECT_EQ(rsp.body, "ok");
    }
    EXPECT_EQ(server.Accepted(), 2u);
    for (const auto& r : server.Requests()) EXPECT_TRUE(Contains(r, "\r\nConnection: close\r\n")) << r;
    // Both connections were closed after their response.
    EXPECT_TRUE(server.WaitClosedByClient(2));
  }
}

TEST_F(QlinkHttpClient, ReuseWithinTheExpiry) {
  HttpClient::SetExpire(30);
  ScriptedHttpServer server;
  server.Script({Reply::Send(Response(200, "a")), Reply::Send(Response(200, "b")), Reply::Send(Response(200, "c"))});
  HttpStrRsp rsp;
  ASSERT_TRUE(HttpClient::Get(server.Url("/1"), rsp));
  g_http_now += 29;
  ASSERT_TRUE(HttpClient::Get(server.Url("/2"), rsp));
  EXPECT_EQ(rsp.body, "b");
  EXPECT_EQ(server.Accepted(), 1u);
  // Handed out at +29: 30 s from then it is too old.
  g_http_now += 31;
  ASSERT_TRUE(HttpClient::Get(server.Url("/3"), rsp));
  EXPECT_EQ(rsp.body, "a");
  EXPECT_EQ(server.Accepted(), 2u);
  EXPECT_EQ(server.RequestConnections(), (std::vector<size_t>{0, 0, 1}));
  for (const auto& r : server.Requests()) EXPECT_TRUE(Contains(r, "\r\nConnection: Keep-Alive\r\n")) << r;
  EXPECT_TRUE(server.WaitClosedByClient(1));
}

TEST_F(QlinkHttpClient, ConnectionsNotKept) {
  HttpClient::SetExpire(30);
  HttpClient::SetTimeout(200);
  struct Case {
    const char* name;
    Reply first;
    bool ok;
  } const cases[] = {
      {"server answers Connection: close", Reply::Send(Response(200, "x", "Connection: close\r\n")), true},
      {"transfer fails", Reply::Silent(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedHttpServer server;
    server.ScriptConnection(0, {c.first});
    server.ScriptConnection(1, {Reply::Send(Response(200, "fresh"))});
    HttpStrRsp rsp;
    EXPECT_EQ(HttpClient::Get(server.Url("/"), rsp), c.ok);
    if (!c.ok) {
      EXPECT_EQ(rsp.error_code, 17);
      const std::string key = "127.0.0.1:" + std::to_string(server.Port());
      EXPECT_TRUE(Logged("+http " + key + " happen error, error code: 17 keepalive: 1"));
      EXPECT_TRUE(Logged("http fail. url:" + server.Url("/") + " status_code:0 error_code:17"));
    }
    ASSERT_TRUE(HttpClient::Get(server.Url("/"), rsp));
    EXPECT_EQ(rsp.body, "fresh");
    EXPECT_EQ(server.Accepted(), 2u);
  }
}

TEST_F(QlinkHttpClient, IdleConnectionClosedByServerIsRetriedOnce) {
  HttpClient::SetExpire(30);
  ScriptedHttpServer server;
  // The first connection closes after its answer without saying so.
  server.ScriptConnection(0, {Reply::SendAndClose(Response(200, "one"))});
  server.ScriptConnection(1, {Reply::Send(Response(200, "two"))});
  HttpStrRsp rsp;
  ASSERT_TRUE(HttpClient::Get(server.Url("/"), rsp));
  EXPECT_EQ(rsp.body, "one");
  ASSERT_TRUE(HttpClient::Post(server.Url("/"), "", "data", rsp));
  EXPECT_EQ(rsp.body, "two");
  EXPECT_EQ(rsp.error_code, 0);
  EXPECT_EQ(server.Accepted(), 2u);
}

TEST_F(QlinkHttpClient, IdleListHoldsAtMostPoolSize) {
  HttpClient::SetExpire(30);
  HttpClient::SetPoolSize(1);
  ScriptedHttpServer server;
  server.Script({Reply::Send(Response(200, "ok")), Reply::Send(Response(200, "ok"))});
  HttpPool& pool = HttpPool::Instance();
  HttpNodePtr a, b;
  ASSERT_EQ(pool.get("127.0.0.1", server.Port(), 0, a), 0);
  ASSERT_EQ(pool.get("127.0.0.1", server.Port(), 0, b), 0);
  const std::string url = server.Url("/");
  for (HttpNodePtr* n : {&a, &b}) {
    ft_http_req_t req{};
    ASSERT_EQ(ft_http_parse_url(&req, url.c_str()), 0);
    ASSERT_EQ(ft_http_send_request((*n)->client, M_GET, &req), 0);
  }
  pool.set(a);
  pool.set(b);  // the list is full: closed
  EXPECT_TRUE(server.WaitClosedByClient(1));
  HttpNodePtr again, fresh;
  ASSERT_EQ(pool.get("127.0.0.1", server.Port(), 0, again), 0);
  EXPECT_TRUE(again->reused);
  ASSERT_EQ(pool.get("127.0.0.1", server.Port(), 0, fresh), 0);
  EXPECT_FALSE(fresh->reused);
  EXPECT_TRUE(testsupport::WaitFor([&] { return server.Accepted() == 3; }));
}

TEST_F(QlinkHttpClient, ConcurrentRequestsShareThePool) {
  HttpClient::SetExpire(30);
  ScriptedHttpServer server;
  server.Script(std::vector<Reply>(40, Reply::Send(Response(200, "ok"))));
  std::vector<std::thread> threads;
  std::atomic<int> ok{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10; ++i) {
        HttpStrRsp rsp;
        if (HttpClient::Get(server.Url("/"), rsp) && rsp.body == "ok") ++ok;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(ok.load(), 40);
  EXPECT_EQ(server.Requests().size(), 40u);
  // A connection serves one request at a time: at most one per thread.
  EXPECT_LE(server.Accepted(), 4u);
}

TEST_F(QlinkHttpClient, TimeoutForOneRequest) {
  HttpClient::SetExpire(30);
  ScriptedHttpServer server;
  server.Script({Reply::Send(Response(200, "ok"))});
  HttpStrRsp rsp;
  ASSERT_TRUE(HttpClient::Get(server.Url("/"), rsp, 5000));
  EXPECT_TRUE(Logged("http change timeout value. default:3000 now:5000"));
  HttpNodePtr node;
  ASSERT_EQ(HttpPool::Instance().get("127.0.0.1", server.Port(), 0, node), 0);
  EXPECT_TRUE(node->reused);
  EXPECT_EQ(ft_http_get_timeout(node->client), 3000);
  HttpPool::Instance().set(node);
}

TEST_F(QlinkHttpClient, JsonResponses) {
  ScriptedHttpServer server;
  server.ScriptConnection(0, {Reply::Send(Response(200, "{\"k\": \"v\" /* comment */}"))});
  server.ScriptConnection(1, {Reply::Send(Response(202, "[1, 2]"))});
  server.ScriptConnection(2, {Reply::Send(Response(200, ""))});
  HttpJsonRsp rsp;
  ASSERT_TRUE(HttpClient::Get(server.Url("/"), rsp));
  EXPECT_EQ(rsp.body["k"].asString(), "v");

  HttpJsonRsp array;
  array.error_code = 9;
  EXPECT_FALSE(HttpClient::Get(server.Url("/"), array));
  EXPECT_EQ(array.status_code, 202);
  EXPECT_EQ(array.error_code, 0);
  EXPECT_TRUE(Logged("json parse error, data: [1, 2]"));

  HttpJsonRsp empty;
  empty.body["kept"] = 1;
  EXPECT_TRUE(HttpClient::Get(server.Url("/"), empty));
  EXPECT_EQ(empty.body["kept"].asInt(), 1);
}

TEST_F(QlinkHttpClient, FailedJsonPostKeepsTheCallersCodes) {
  HttpClient::SetTimeout(200);
  ScriptedHttpServer server;
  server.Script({Reply::Silent()});
  HttpJsonRsp rsp;
  rsp.status_code = 77;
  rsp.error_code = 55;
  nub::Json::Value body;
  body["a"] = 1;
  EXPECT_FALSE(HttpClient::Post(server.Url("/"), HttpMap{}, body, rsp));
  EXPECT_EQ(rsp.status_code, 77);
  EXPECT_EQ(rsp.error_code, 55);
  // GET copies them whatever happened.
  HttpJsonRsp get;
  get.status_code = 77;
  EXPECT_FALSE(HttpClient::Get(server.Url("/"), get));
  EXPECT_EQ(get.status_code, 0);
  EXPECT_EQ(get.error_code, 17);
}

TEST_F(QlinkHttpClient, BodyIsCutAtNul) {
  ScriptedHttpServer server;
  server.Script({Reply::Send(Response(200, std::string("ab\0cd", 5)))});
  HttpStrRsp rsp;
  rsp.body = "earlier";
  ASSERT_TRUE(HttpClient::Get(server.Url("/"), rsp));
  EXPECT_EQ(rsp.body, "ab");
}

TEST_F(QlinkHttpClient, UrlFailuresLeaveTheStatus) {
  struct Case {
    const char* url;
    int code;
  } const cases[] = {{"ftp://127.0.0.1/", 6}, {"/no/host", 7}, {"http://a b/", 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    HttpStrRsp rsp;
    rsp.status_code = 42;
    EXPECT_FALSE(HttpClient::Delete(c.url, rsp));
    EXPECT_EQ(rsp.error_code, c.code);
    EXPECT_EQ(rsp.status_code, 42);
    EXPECT_TRUE(Logged(std::string("url parse failed, url: ") + c.url));
  }
}

TEST_F(QlinkHttpClient, TextBuilders) {
  EXPECT_EQ(HttpClient::MakeHeaderString({}), "");
  EXPECT_EQ(HttpClient::MakeHeaderString({{"B", "2"}, {"A", "1"}}), "A: 1\r\nB: 2\r\n");
  struct Case {
    HttpMap params;
    std::string text;
  } const cases[] = {
      {{}, ""},
      {{{"b", "x y"}, {"a", "1"}}, "a=1&b=x+y"},
      {{{"q", "&x=1"}}, "q=%26x%3D1"},
      {{{"k y", "a+b/c?d%"}}, "k+y=a%2Bb%2Fc%3Fd%25"},
      {{{"u", "\xc3\xa9-._*"}}, "u=%C3%A9-._*"},
  };
  for (const auto& c : cases) EXPECT_EQ(HttpClient::MakeParamString(c.params), c.text);
}

TEST_F(QlinkHttpClient, MapBodiesAndHeadersOnTheWire) {
  ScriptedHttpServer server;
  server.Script({Reply::Send(Response(200, "ok"))});
  HttpStrRsp rsp;
  ASSERT_TRUE(HttpClient::Post(server.Url("/form"), HttpMap{{"X-Key", "v"}}, HttpMap{{"a", "1"}, {"b", "x y"}}, rsp));
  ASSERT_TRUE(HttpClient::Put(server.Url("/put"), HttpMap{}, std::string("abc"), rsp));
  ASSERT_TRUE(server.WaitRequests(2));
  const auto reqs = server.Requests();
  EXPECT_TRUE(Contains(reqs[0], "\r\nConnection: close\r\nX-Key: v\r\nContent-Length:9\r\n\r\na=1&b=x+y")) << reqs[0];
  EXPECT_TRUE(Contains(reqs[1], "PUT /put HTTP/1.1\r\n")) << reqs[1];
  EXPECT_TRUE(Contains(reqs[1], "Content-Length:3\r\n\r\nabc")) << reqs[1];
}

TEST_F(QlinkHttpClient, LineBreaksInHeaderMapsAreRefused) {
  ScriptedHttpServer server;
  server.Script({Reply::Send(Response(200, "ok"))});
  const HttpMap cases[] = {
      {{"X-A", "1\r\nInjected: yes"}},
      {{"X-A\n", "1"}},
      {{"X-A", "1\r"}},
  };
  for (const auto& headers : cases) {
    HttpStrRsp rsp;
    EXPECT_FALSE(HttpClient::Post(server.Url("/"), headers, std::string("b"), rsp));
    EXPECT_EQ(rsp.error_code, 2);
    EXPECT_FALSE(HttpClient::Get(server.Url("/"), headers, rsp));
    EXPECT_EQ(rsp.error_code, 2);
    EXPECT_EQ(HttpClient::MakeHeaderString(headers), "");
  }
  EXPECT_EQ(server.Accepted(), 0u);
}

TEST_F(QlinkHttpClient, PlainAndTlsNeverShareAConnection) {
  EXPECT_NE(HttpPool::makeKey("h", 1, 0), HttpPool::makeKey("h", 1, 1));
  HttpClient::SetExpire(30);
  HttpClient::SetTimeout(300);
  ScriptedHttpServer server;
  server.Script({Reply::Send(Response(200, "plain")), Reply::Send(Response(200, "plain"))});
  HttpStrRsp rsp;
  ASSERT_TRUE(HttpClient::Get(server.Url("/"), rsp));
  // The idle plain connection must not carry the https request: a new
  // connection starts a handshake that this server never answers.
  const std::string https = "https://127.0.0.1:" + std::to_string(server.Port()) + "/";
  EXPECT_FALSE(HttpClient::Get(https, rsp));
  EXPECT_EQ(rsp.error_code, 24);
  EXPECT_TRUE(testsupport::WaitFor([&] { return server.Accepted() == 2; }));
  // The plain one is still there for plain requests.
  ASSERT_TRUE(HttpClient::Get(server.Url("/"), rsp));
  EXPECT_EQ(server.Accepted(), 2u);
}

// ---- TLS against openssl s_server ----------------------------------------------

TEST_F(QlinkHttpClient, TlsServerIsVerified) {
  const std::string fixtures = QLINK_TLS_FIXTURES;
  const uint16_t port = testsupport::FreePort();
  auto server = testsupport::ChildProcess::Spawn(
      {"openssl", "s_server", "-accept", "127.0.0.1:" + std::to_string(port), "-cert", fixtures + "/leaf.pem", "-key",
       fixtures + "/leaf_key_pkcs8.pem", "-www", "-tls1_2", "-cipher", "DEFAULT:@SECLEVEL=0"});
  if (!server->WaitForPort(port)) {
    const auto& r = server->Stop();
    if (r.exit_code == 127) GTEST_SKIP() << "openssl not available: " << r.err;
    FAIL() << "s_server did not start: " << r.err;
  }
  const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/";
  struct Case {
    const char* name;
    std::string ca;
    bool ok;
    int code;
  } const cases[] = {
      {"system trust", "", false, 24},
      {"fixture CA", fixtures + "/ca.pem", true, 0},
      {"a CA file that does not exist", "/nonexistent/ca.pem", false, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpClient::SetCaFile(c.ca);
    HttpStrRsp rsp;
    EXPECT_EQ(HttpClient::Get(url, rsp, 10000), c.ok);
    EXPECT_EQ(rsp.error_code, c.code);
    if (c.ok) {
      EXPECT_EQ(rsp.status_code, 200);
      EXPECT_TRUE(Contains(rsp.body, "Ciphers supported in s_server binary")) << rsp.body;
    }
  }
  server->Stop();
}

// ---- nginx -------------------------------------------------------------------

TEST_F(QlinkHttpClient, NginxKeepsOneConnectionForTwentyRequests) {
  const char* nginx = "/usr/sbin/nginx";
  if (access(nginx, X_OK) != 0) GTEST_SKIP() << "nginx not installed";
  testsupport::TempDir dir;
  const std::string d = dir.path();
  const uint16_t port = testsupport::FreePort();
  ASSERT_EQ(system(("mkdir -p " + d + "/www " + d + "/tmp").c_str()), 0);
  std::ofstream(d + "/www/file.txt") << "static file\n";
  std::ofstream(d + "/nginx.conf")
      << "master_process off;\n"
      << "pid " << d << "/nginx.pid;\n"
      << "error_log " << d << "/error.log;\n"
      << "events {}\n"
      << "http {\n"
      << "  log_format conn '$connection $connection_requests $status';\n"
      << "  access_log " << d << "/access.log conn;\n"
      << "  client_body_temp_path " << d << "/tmp/body;\n"
      << "  proxy_temp_path " << d << "/tmp/proxy;\n"
      << "  fastcgi_temp_path " << d << "/tmp/fastcgi;\n"
      << "  uwsgi_temp_path " << d << "/tmp/uwsgi;\n"
      << "  scgi_temp_path " << d << "/tmp/scgi;\n"
      << "  server { listen 127.0.0.1:" << port << "; root " << d << "/www; }\n"
      << "}\n";
  auto server = testsupport::ChildProcess::Spawn(
      {nginx, "-p", d, "-c", d + "/nginx.conf", "-e", d + "/error.log", "-g", "daemon off;"});
  if (!server->WaitForPort(port)) {
    const auto& r = server->Stop();
    FAIL() << "nginx did not start: " << r.err;
  }
  HttpClient::SetExpire(30);
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/file.txt";
  for (int i = 0; i < 20; ++i) {
    HttpStrRsp rsp;
    ASSERT_TRUE(HttpClient::Get(url, rsp)) << i;
    EXPECT_EQ(rsp.status_code, 200);
    EXPECT_EQ(rsp.body, "static file\n");
  }
  std::vector<std::string> lines;
  EXPECT_TRUE(testsupport::WaitFor([&] {
    lines.clear();
    std::ifstream log(d + "/access.log");
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines.size() >= 20;
  }));
  server->Stop();
  ASSERT_EQ(lines.size(), 20u);
  std::set<std::string> ids;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream in(lines[i]);
    std::string id, requests, status;
    in >> id >> requests >> status;
    ids.insert(id);
    EXPECT_EQ(requests, std::to_string(i + 1));
    EXPECT_EQ(status, "200");
  }
  EXPECT_EQ(ids.size(), 1u);
}
