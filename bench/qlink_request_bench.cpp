// The qlink request path: encoding a PULL, cutting packets from a stream,
// and a synchronous PULL answered by the test qlink server over loopback
// (two small packets per round trip).
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>

#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_framework.h"
#include "base/deps/qlink/qlink_client.h"
#include "qlink_peer/test_qlink_server.h"
#include "testsupport/wait.h"

namespace {

qlink::Pull MakePull(size_t bytes) {
  qlink::Pull pull;
  pull.traceId = "0123456789abcdef01234567";
  pull.topic = "im/data";
  pull.data.assign(bytes, 'd');
  return pull;
}

void BM_QlinkEncodePull(benchmark::State& state) {
  const qlink::Pull pull = MakePull(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    qlink::QlinkCodec codec(qlink::PULL, 7, &pull);
    benchmark::DoNotOptimize(codec.bytes().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_QlinkEncodePull)->Arg(64)->Arg(4096)->Arg(60000);

// 64 PULL_ACKs back to back, cut and decoded.
void BM_QlinkParseAndDecode(benchmark::State& state) {
  qlink::PullAck ack;
  ack.data.assign(static_cast<size_t>(state.range(0)), 'a');
  std::string stream;
  for (int i = 0; i < 64; ++i) stream += qlink::QlinkCodec(qlink::PULL_ACK, i + 1, &ack).bytes();
  for (auto _ : state) {
    nub::Unpack input(stream.data(), stream.size());
    nub::SmartPtr<qlink::QlinkPacket> packet;
    while (qlink::QlinkPacket::parse(input, packet) > 0) {
      qlink::PullAck decoded;
      nub::Unpack body(packet->payload(), packet->payload_size());
      decoded.deserialize(body);
      benchmark::DoNotOptimize(decoded.data.data());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 64);
}
BENCHMARK(BM_QlinkParseAndDecode)->Arg(64)->Arg(4096);

struct Link : public qlink::QlinkClient::Listener {
  void onConnected(qlink::QlinkClient* client) override { id = client->connection()->getConnId(); }
  void onDisconnected(qlink::QlinkClient*, int, const char*) override {}
  std::atomic<unsigned int> id{0};
};

// One server and one connected client for the whole run; the io workers
// stay up until the process ends.
Link& TheLink() {
  static Link* link = [] {
    nub::Log::setLevel(nub::LOG_FATAL + 1);
    net::Framework::start(2);
    auto* server = new qlinkpeer::TestQlinkServer();
    server->incRef();
    auto* l = new Link();
    auto* client = new qlink::QlinkClient(l);
    const unsigned short port = server->Start();
    if (port != 0 && net::Framework::createTcpClient(client, "127.0.0.1", port, 10000, 1))
      testsupport::WaitFor([l] { return l->id.load() != 0; });
    return l;
  }();
  return *link;
}

void BM_QlinkSyncPullRoundTrip(benchmark::State& state) {
  Link& link = TheLink();
  if (link.id == 0) {
    state.SkipWithError("no loopback qlink connection");
    return;
  }
  const qlink::Pull pull = MakePull(static_cast<size_t>(state.range(0)));
  qlink::PullAck answer;
  for (auto _ : state) {
    if (qlink::QlinkClient::pull(link.id, pull, answer, 5000) != 0) {
      state.SkipWithError("pull failed");
      break;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_QlinkSyncPullRoundTrip)->Arg(64)->Arg(4096)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
