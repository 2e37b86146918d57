// The blocking transfer layer against the scripted server: request bytes,
// URLs and connects, reading, redirects, stopping and bad responses.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <string>
#include <thread>
#include <vector>

#include "base/deps/http/http.h"
#include "http_test_util.h"
#include "httppeer/scripted_http_server.h"
#include "testsupport/child_process.h"
#include "testsupport/dns_fixture.h"
#include "testsupport/namespaces.h"
#include "testsupport/ports.h"
#include "testsupport/temp_dir.h"

using namespace ms::ehttp;
using httppeer::Reply;
using httppeer::Response;
using httppeer::ScriptedHttpServer;
using httptest::FixedLines;
using httptest::Transfer;

namespace {

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

}  // namespace

TEST(QlinkHttpRequest, BytesOnTheWire) {
  struct Case {
    const char* name;
    int method;
    const char* path;  // appended to http://127.0.0.1:<port>
    std::string body;
    std::string headers;
    bool keepalive;
    std::string expected;  // after the request line's method word
  } const cases[] = {
      {"get without path", M_GET, "", "", "", false, "/ HTTP/1.1\r\n" + FixedLines(false) + "\r\n"},
      {"path, query, fragment", M_GET, "/a/b?x=1&y=2#frag", "", "", false,
       "/a/b?x=1&y=2 HTTP/1.1\r\n" + FixedLines(false) + "\r\n"},
      {"empty post", M_POST, "/p", "", "", false, "/p HTTP/1.1\r\n" + FixedLines(false) + "\r\n"},
      {"five-byte post", M_POST, "/p", "hello", "", false,
       "/p HTTP/1.1\r\n" + FixedLines(false) + "Content-Length:5\r\n\r\nhello"},
      {"put with extra headers", M_PUT, "/q", "abc", "X-A: 1\r\nX-B: 2\r\n", true,
       "/q HTTP/1.1\r\n" + FixedLines(true) + "X-A: 1\r\nX-B: 2\r\nContent-Length:3\r\n\r\nabc"},
      {"delete kept alive", M_DELETE, "/d", "", "", true, "/d HTTP/1.1\r\n" + FixedLines(true) + "\r\n"},
  };
  const char* const words[] = {"GET ", "POST ", "PUT ", "DELETE "};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedHttpServer server;
    server.Script({Reply::Send(Response(200, "ok"))});
    Transfer t;
    ASSERT_EQ(t.Connect(server.Port()), 0);
    if (c.keepalive) ft_http_set_keepalive(t.c);
    ASSERT_EQ(t.Send(c.method, server.Url(c.path), c.body, c.headers), 0);
    EXPECT_EQ(t.Body(), "ok");
    ASSERT_TRUE(server.WaitRequests(1));
    const std::string got = server.Requests()[0];
    EXPECT_EQ(got, words[c.method] + c.expected);
    EXPECT_EQ(got.find("Content-Type"), std::string::npos);
  }
}

TEST(QlinkHttpUrl, ParseResults) {
  struct Case {
    const char* url;
    int rc;
    int https;
    int port;
  } const cases[] = {
      {"HTTPS://h/", 0, 1, 443},     {"https://h:8443/x", 0, 1, 8443}, {"http://h", 0, 0, 80},
      {"http://h:8080", 0, 0, 8080}, {"ftp://h/", 6, 0, 0},            {"/only/a/path", 7, 0, 0},
      {"http://a b/", 5, 0, 0},      {"", 5, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    ft_http_req_t req{};
    EXPECT_EQ(ft_http_parse_url(&req, c.url), c.rc);
    if (c.rc != 0) continue;
    EXPECT_EQ(req.https, c.https);
    EXPECT_EQ(req.port, c.port);
    EXPECT_EQ(std::string(c.url + req.host_offset, req.host_len), "h");
  }
}

TEST(QlinkHttpUrl, ConnectFailures) {
  testsupport::FullListener full;
  struct Case {
    const char* name;
    uint16_t port;
    std::vector<int> codes;
  } const cases[] = {
      {"nothing listens", testsupport::ClosedPort(), {ERR_SOCKET_CONNECT, ERR_SOCKET_CONNECT_TIMEOUT}},
      {"handshake never answered", full.Port(), {ERR_SOCKET_CONNECT_TIMEOUT}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Transfer t;
    const int rc = t.Connect(c.port, 300);
    EXPECT_NE(std::find(c.codes.begin(), c.codes.end(), rc), c.codes.end()) << rc;
    EXPECT_EQ(t.c->error_code, rc);
  }
  Transfer t;
  EXPECT_EQ(t.Connect(80, 300, std::string(256, 'a').c_str()), ERR_URL_INVALID);
}

TEST(QlinkHttpUrl, UnresolvableNameGivesNine) {
  const auto r = testsupport::RunInNamespaces({}, [] {
    ASSERT_EQ(testsupport::UseLoopbackResolver("timeout:1 attempts:1"), "");
    Transfer t;
    EXPECT_EQ(t.Connect(80, 1000, "no-such-host.invalid"), ERR_DNS_FAILED);
    EXPECT_EQ(ft_http_sync_request(t.c, "http://no-such-host.invalid/x", M_GET, nullptr, 0, nullptr, 0), nullptr);
    EXPECT_EQ(t.c->error_code, ERR_DNS_FAILED);
  });
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
}

TEST(QlinkHttpRead, KnownLengthRestGoesStraightIntoBody) {
  ScriptedHttpServer server;
  server.Script({Reply::Pieces({"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabcd", "efghij"}, 50)});
  Transfer t;
  ASSERT_EQ(t.Connect(server.Port()), 0);
  ASSERT_EQ(t.Send(M_GET, server.Url("/")), 0);
  EXPECT_EQ(t.c->status_code, 200);
  EXPECT_EQ(t.c->recv_len, 10u);
  EXPECT_EQ(t.c->content_length, 10u);
  // Allocated once at the declared size, NUL after the last byte.
  EXPECT_EQ(t.c->recv_cap, 11u);
  EXPECT_EQ(std::string(t.c->recv_data, 10), "abcdefghij");
  EXPECT_EQ(t.c->recv_data[10], '\0');
}

TEST(QlinkHttpRead, EndOfResponseAndKeepAlive) {
  struct Case {
    const char* name;
    std::string reply;
    std::string body;
    int keepalive_after;
  } const cases[] = {
      {"chunked, connection stays open",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", "hello world", 1},
      {"Connection: close clears keep-alive", Response(200, "bye", "Connection: close\r\n"), "bye", 0},
      {"CONNECTION: CLOSE in capitals", Response(200, "bye", "CONNECTION: CLOSE\r\n"), "bye", 0},
      {"no body", Response(204, ""), "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedHttpServer server;
    // The server never closes: the response must end on its own.
    server.Script({Reply::Send(c.reply)});
    Transfer t;
    ASSERT_EQ(t.Connect(server.Port()), 0);
    ft_http_set_keepalive(t.c);
    EXPECT_EQ(t.Send(M_GET, server.Url("/")), 0);
    EXPECT_EQ(t.Body(), c.body);
    EXPECT_EQ(t.c->parse_state, 4);
    EXPECT_EQ(ft_http_get_keepalive(t.c), c.keepalive_after);
  }
}

TEST(QlinkHttpRead, SilentServerTimesOut) {
  ScriptedHttpServer server;
  server.Script({Reply::Silent()});
  Transfer t;
  ASSERT_EQ(t.Connect(server.Port(), 200), 0);
  EXPECT_EQ(t.Send(M_GET, server.Url("/")), ERR_SOCKET_RECV);
  EXPECT_EQ(t.c->error_code, ERR_SOCKET_RECV);
  EXPECT_EQ(t.c->status_code, 0);
}

TEST(QlinkHttpRead, CutResponsesFail) {
  struct Case {
    const char* name;
    Reply reply;
    int rc;
    std::string body;
  } const cases[] = {
      {"close before Content-Length bytes", Reply::SendAndClose("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabcd"),
       ERR_SOCKET_RECV, ""},
      {"close inside a chunked body",
       Reply::SendAndClose("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n"), ERR_SOCKET_RECV, ""},
      {"close before a status line", Reply::SendAndClose(""), ERR_SOCKET_RECV, ""},
      {"close inside the headers", Reply::SendAndClose("HTTP/1.1 200 OK\r\nContent-Le"), ERR_SOCKET_RECV, ""},
      // A body without length or chunks ends with the connection: complete.
      {"body delimited by the close", Reply::SendAndClose("HTTP/1.1 200 OK\r\n\r\nuntil the end"), 0, "until the end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedHttpServer server;
    server.Script({c.reply});
    Transfer t;
    ASSERT_EQ(t.Connect(server.Port()), 0);
    EXPECT_EQ(t.Send(M_GET, server.Url("/")), c.rc);
    if (c.rc == 0) { EXPECT_EQ(t.Body(), c.body); }
    EXPECT_EQ(ft_http_get_keepalive(t.c), 0);
  }
}

TEST(QlinkHttpRead, MalformedResponsesEndInErrors) {
  struct Case {
    const char* name;
    std::string reply;
    int rc;
  } const cases[] = {
      {"bad protocol word", "FOO/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", ERR_PARSE},
      {"status not a number", "HTTP/1.1 2x0 OK\r\nContent-Length: 0\r\n\r\n", ERR_PARSE},
      {"Content-Length not a number", "HTTP/1.1 200 OK\r\nContent-Length: ten\r\n\r\n0123456789", ERR_PARSE},
      {"header name past 16 bits", "HTTP/1.1 200 OK\r\n" + std::string(70000, 'N') + ": v\r\n\r\n", ERR_PARSE},
      {"header value past 16 bits", "HTTP/1.1 200 OK\r\nX: " + std::string(70000, 'v') + "\r\n\r\n", ERR_PARSE},
      {"both lengths", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
       ERR_PARSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedHttpServer server;
    server.Script({Reply::SendAndClose(c.reply)});
    Transfer t;
    ASSERT_EQ(t.Connect(server.Port()), 0);
    EXPECT_EQ(t.Send(M_GET, server.Url("/")), c.rc);
    EXPECT_EQ(t.c->error_code, c.rc);
  }
}

TEST(QlinkHttpRead, Downloads) {
  testsupport::TempDir dir;
  struct Case {
    const char* name;
    int status;
    int refuse;  // what the progress callback returns
    int rc;
    bool file;
  } const cases[] = {
      {"200 writes the file", 200, 0, 0, true},
      {"404 writes nothing", 404, 0, 0, false},
      {"callback refuses", 200, 1, ERR_PARSE, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedHttpServer server;
    server.Script({Reply::SendAndClose(Response(c.status, "file body"))});
    const std::string path = dir.path() + "/" + std::to_string(c.status) + "-" + std::to_string(c.refuse);
    Transfer t;
    int calls = 0;
    struct Ctx {
      int* calls;
      int refuse;
    } ctx{&calls, c.refuse};
    ft_http_set_data_recv_cb(
        t.c,
        [](ft_http_client_t*, const char*, int, uint64_t total, void* user) {
          auto* x = static_cast<Ctx*>(user);
          ++*x->calls;
          return total == 9 ? x->refuse : 1;
        },
        &ctx);
    EXPECT_EQ(ft_http_sync_download_file(t.c, server.Url("/f").c_str(), path.c_str()), c.rc);
    EXPECT_EQ(t.c->status_code, c.status);
    EXPECT_EQ(calls > 0, c.status == 200);
    if (c.file) {
      ASSERT_TRUE(FileExists(path));
      FILE* f = fopen(path.c_str(), "rb");
      char buf[32] = {};
      const size_t n = fread(buf, 1, sizeof(buf), f);
      fclose(f);
      EXPECT_EQ(std::string(buf, n), "file body");
    } else if (c.status != 200) {
      EXPECT_FALSE(FileExists(path));
    }
  }
}

TEST(QlinkHttpRedirect, FollowedOnANewConnection) {
  for (int status : {302, 201}) {
    SCOPED_TRACE(status);
    ScriptedHttpServer target;
    target.Script({Reply::SendAndClose(Response(200, "arrived"))});
    ScriptedHttpServer first;
    // Headers only: a client that read on would wait for 100 body bytes.
    first.Script({Reply::Send("HTTP/1.1 " + std::to_string(status) + " X\r\nLocation: " + target.Url("/next?k=v") +
                              "\r\nContent-Length: 100\r\n\r\n")});
    Transfer t;
    ASSERT_EQ(t.Connect(first.Port()), 0);
    ft_http_set_keepalive(t.c);
    EXPECT_EQ(t.Send(M_POST, first.Url("/start"), "hello", "X-Extra: 1\r\n"), 0);
    EXPECT_EQ(t.c->status_code, 200);
    EXPECT_EQ(t.Body(), "arrived");
    ASSERT_TRUE(target.WaitRequests(1));
    EXPECT_EQ(target.Requests()[0],
              std::string("POST /next?k=v HTTP/1.1\r\nHost:127.0.0.1\r\nConnection: close\r\nAccept: */*\r\n") +
                  httptest::kUserAgentLine + "X-Extra: 1\r\nContent-Length:5\r\n\r\nhello");
    EXPECT_EQ(target.Accepted(), 1u);
    EXPECT_EQ(ft_http_get_keepalive(t.c), 0);
  }
}

TEST(QlinkHttpRedirect, RelativeAndLoopingLocations) {
  {
    ScriptedHttpServer server;
    server.Script({Reply::Send("HTTP/1.1 302 X\r\nLocation: /elsewhere\r\nContent-Length: 0\r\n\r\n")});
    Transfer t;
    ASSERT_EQ(t.Connect(server.Port()), 0);
    EXPECT_EQ(t.Send(M_GET, server.Url("/")), ERR_URL_INVALID_HOST);
  }
  {
    // A record marked as TLS stands in for an https server here: its
    // redirect to plain http is refused before any connection is made.
    ScriptedHttpServer target;
    ScriptedHttpServer server;
    server.Script({Reply::Send("HTTP/1.1 302 X\r\nLocation: " + target.Url("/plain") + "\r\nContent-Length: 0\r\n\r\n")});
    Transfer t;
    ASSERT_EQ(t.Connect(server.Port()), 0);
    t.c->https = 1;
    EXPECT_EQ(t.Send(M_GET, server.Url("/")), ERR_URL_INVALID_PROTO);
    EXPECT_EQ(target.Accepted(), 0u);
  }
  {
    ScriptedHttpServer server;
    server.Script({Reply::Send("HTTP/1.1 302 X\r\nLocation: " + server.Url("/again") + "\r\nContent-Length: 0\r\n\r\n")});
    Transfer t;
    ASSERT_EQ(t.Connect(server.Port()), 0);
    EXPECT_EQ(t.Send(M_GET, server.Url("/")), ERR_TOO_MANY_REDIRECTS);
    // The first request and five redirects.
    EXPECT_TRUE(server.WaitRequests(1 + kMaxRedirects));
    EXPECT_EQ(server.Accepted(), static_cast<size_t>(1 + kMaxRedirects));
  }
}

TEST(QlinkHttpStop, ExitStopsEveryLaterTransfer) {
  ScriptedHttpServer server;
  server.Script({Reply::Send(Response(200, "ok")), Reply::Send(Response(200, "ok"))});
  Transfer t;
  ASSERT_EQ(t.Connect(server.Port()), 0);
  ft_http_set_keepalive(t.c);
  ASSERT_EQ(t.Send(M_GET, server.Url("/")), 0);
  ft_http_exit(t.c);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(t.Send(M_GET, server.Url("/")), ERR_SOCKET_SEND);
    EXPECT_EQ(ft_http_sync_request(t.c, server.Url("/").c_str(), M_GET, nullptr, 0, nullptr, 0), nullptr);
    EXPECT_EQ(t.c->error_code, ERR_SOCKET_SEND);
  }
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(QlinkHttpStop, CancelFromAnotherThreadEndsAWait) {
  ScriptedHttpServer server;
  server.Script({Reply::Silent()});
  Transfer t;
  // A time-out far beyond the test's own: only the cancel can end it.
  ASSERT_EQ(t.Connect(server.Port(), 600000), 0);
  std::thread canceller([&] {
    ASSERT_TRUE(server.WaitRequests(1));
    ft_http_cancel_request(t.c);
  });
  EXPECT_EQ(t.Send(M_GET, server.Url("/")), ERR_SOCKET_RECV);
  canceller.join();
  // The next request finds the socket closed.
  EXPECT_EQ(t.Send(M_GET, server.Url("/")), ERR_SOCKET_SEND);
  EXPECT_EQ(t.c->fd, -1);
}

TEST(QlinkHttpStop, WritingToAClosedPeerRaisesNoSigpipe) {
  const auto r = testsupport::RunInChild({}, [] {
    signal(SIGPIPE, SIG_DFL);
    ScriptedHttpServer server;
    server.Script({Reply::CloseOnHeaders()});
    Transfer t;
    ASSERT_EQ(t.Connect(server.Port()), 0);
    const std::string big(32 << 20, 'b');
    const int first = t.Send(M_POST, server.Url("/"), big);
    EXPECT_TRUE(first == ERR_SOCKET_SEND || first == ERR_SOCKET_RECV) << first;
    // The socket stays in the record: writing on it again hits the reset peer.
    EXPECT_EQ(t.Send(M_POST, server.Url("/"), big), ERR_SOCKET_SEND);
  });
  EXPECT_EQ(r.signal, 0);
  EXPECT_TRUE(r.Ok()) << r.out << r.err;
}

TEST(QlinkHttpUrl, OneShotHostTooLong) {
  Transfer t;
  const std::string url = "http://" + std::string(256, 'h') + "/";
  EXPECT_EQ(ft_http_sync_request(t.c, url.c_str(), M_GET, nullptr, 0, nullptr, 0), nullptr);
  EXPECT_EQ(t.c->error_code, ERR_URL_INVALID);
}
