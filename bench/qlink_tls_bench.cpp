// Full TLS handshakes per second of the messaging library's client against
// openssl s_server (a child process), beside "openssl s_time -new" against
// the same server in the same run. Both verify nothing but the handshake;
// ours loads the fixture CA and checks the chain and the name.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <regex>
#include <string>

#include "base/deps/net/net_dalvey.h"
#include "bench_ratio.h"
#include "testsupport/child_process.h"
#include "testsupport/ports.h"

namespace {

const std::string kFixtures = QLINK_TLS_FIXTURES;

struct Server {
  std::unique_ptr<testsupport::ChildProcess> child;
  uint16_t port = 0;
};

Server& TheServer() {
  static Server server = [] {
    Server s;
    for (int attempt = 0; attempt < 5 && !s.child; ++attempt) {
      s.port = testsupport::FreePort();
      s.child = testsupport::ChildProcess::Spawn(
          {"openssl", "s_server", "-tls1_2", "-accept", "127.0.0.1:" + std::to_string(s.port), "-cert",
           kFixtures + "/leaf.pem", "-key", kFixtures + "/leaf_key_pkcs1.pem", "-cipher",
           "AES128-SHA256:@SECLEVEL=0", "-quiet"});
      if (!s.child->WaitForPort(s.port)) {
        s.child->Stop();
        s.child.reset();
      }
    }
    return s;
  }();
  return server;
}

void BM_TlsHandshake(benchmark::State& state) {
  Server& server = TheServer();
  if (!server.child) {
    state.SkipWithError("no openssl s_server");
    return;
  }
  SSL_CTX* ctx = SSL_CTX_new(TLSv1_2_client_method());
  SSL_CTX_load_verify_locations(ctx, (kFixtures + "/ca.pem").c_str(), nullptr);
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
  SSL_CTX_dv_set_verify_name(ctx, "127.0.0.1");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(server.port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (auto _ : state) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
      ::close(fd);
      state.SkipWithError("connect failed");
      break;
    }
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fd);  // blocking socket: one call runs the handshake
    const int r = SSL_connect(ssl);
    if (r != 1) {
      const std::string why =
          "handshake failed, error " + std::to_string(SSL_get_error(ssl, r)) + " state " + std::to_string(ssl->state);
      SSL_free(ssl);
      ::close(fd);
      state.SkipWithError(why.c_str());
      break;
    }
    SSL_shutdown(ssl);
    SSL_free(ssl);
    ::close(fd);
  }
  state.SetItemsProcessed(state.iterations());
  SSL_CTX_free(ctx);
}
BENCHMARK(BM_TlsHandshake)->UseRealTime()->MinTime(3.0);

void BM_OpensslSTime(benchmark::State& state) {
  Server& server = TheServer();
  if (!server.child) {
    state.SkipWithError("no openssl s_server");
    return;
  }
  double rate = 0;
  for (auto _ : state) {
    auto child = testsupport::ChildProcess::Spawn({"openssl", "s_time", "-connect",
                                                   "127.0.0.1:" + std::to_string(server.port), "-new", "-time", "3",
                                                   "-cipher", "AES128-SHA256:@SECLEVEL=0"});
    const auto& result = child->Wait();
    std::smatch m;
    const std::regex line(R"((\d+) connections in (\d+) real seconds)");
    if (std::regex_search(result.out, m, line) && std::stod(m[2]) > 0) rate = std::stod(m[1]) / std::stod(m[2]);
  }
  state.counters["items_per_second"] = rate;
}
BENCHMARK(BM_OpensslSTime)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const int rc = benchratio::RunWithRatios(argc, argv, {{"BM_TlsHandshake/min_time:3.000/real_time",
                                                         "BM_OpensslSTime/iterations:1/real_time"}});
  if (TheServer().child) TheServer().child->Stop();
  return rc;
}
