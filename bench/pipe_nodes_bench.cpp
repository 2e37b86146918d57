// Sequence -> Crypto ("aes-128-ctr-pkcs7") -> Fragment (1400) between two
// output nodes, Pack and Unpack, against bare EVP AES-128-CTR over the same
// bytes (rate: message bytes per second). 64 KiB messages take the whole
// chain; 1 MiB would need 752 fragments, more than the count byte holds, so
// at 1 MiB the chain stops after Crypto.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <openssl/evp.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_ratio.h"
#include "evp_anchor.h"
#include "kvlog/log.h"
#include "vexa/data/pipe_node/crypto_pipe_node.h"
#include "vexa/data/pipe_node/fragment_pipe_node.h"
#include "vexa/data/pipe_node/output_pipe_node.h"
#include "vexa/data/pipe_node/sequence_pipe_node.h"

namespace {

using Bytes = std::vector<uint8_t>;

const Bytes kKey(16, 0x2b);
const Bytes kIv(16, 0x17);

struct Chain {
  std::shared_ptr<vexa::OutputPipeNode> user = std::make_shared<vexa::OutputPipeNode>();
  std::shared_ptr<vexa::OutputPipeNode> line = std::make_shared<vexa::OutputPipeNode>();
  std::vector<std::shared_ptr<vexa::v1::IPipeNode>> nodes;

  explicit Chain(bool fragment) {
    vexa::v1::Cipher cipher;
    cipher.method = "aes-128-ctr-pkcs7";
    cipher.key = kKey;
    cipher.iv = kIv;
    nodes = {user, std::make_shared<vexa::v1::SequencePipeNode>(0),
             std::make_shared<vexa::v1::CryptoPipeNode>(cipher)};
    if (fragment) nodes.push_back(std::make_shared<vexa::v1::FragmentPipeNode>(1400));
    nodes.push_back(line);
    for (size_t i = 0; i + 1 < nodes.size(); ++i) {
      nodes[i]->SetNext(nodes[i + 1]);
      nodes[i + 1]->SetPrior(nodes[i]);
    }
  }
  ~Chain() {
    for (auto& node : nodes) node->SetPrior(nullptr);
  }
};

bool Fits(size_t size) { return size <= 63 * 1396; }

void Pack(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  Chain chain(Fits(size));
  size_t fragments = 0;
  chain.line->SetOutput([&](const Bytes& data, const nlohmann::json&, vexa::OutputPipeNode::Done done) {
    fragments += data.size();
    done();
  });
  const Bytes message(size, 0x5a);
  for (auto _ : state) chain.user->Pack(message, nlohmann::json::object());
  benchmark::DoNotOptimize(fragments);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * size));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void Unpack(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  Chain tx(Fits(size));
  Chain rx(Fits(size));
  std::vector<Bytes> wire;
  tx.line->SetOutput([&](const Bytes& data, const nlohmann::json&, vexa::OutputPipeNode::Done done) {
    wire.push_back(data);
    done();
  });
  size_t received = 0;
  rx.user->SetOutput([&](const Bytes& data, const nlohmann::json&, vexa::OutputPipeNode::Done done) {
    received += data.size();
    done();
  });
  const Bytes message(size, 0x5a);
  for (auto _ : state) {
    // The ciphers chain from message to message: the receiver needs each one fresh.
    state.PauseTiming();
    wire.clear();
    tx.user->Pack(message, nlohmann::json::object());
    state.ResumeTiming();
    for (auto& fragment : wire) rx.line->Unpack(std::move(fragment), nlohmann::json::object());
  }
  if (received != state.iterations() * size) state.SkipWithError("messages lost");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * size));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void AnchorCtr(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  benchutil::RunEvpCipher(state, EVP_aes_128_ctr(), kKey, kIv, size);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

BENCHMARK(Pack)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(Unpack)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(AnchorCtr)->Arg(64 << 10)->Arg(1 << 20);

}  // namespace

int main(int argc, char** argv) {
  // Keep 1 MiB buffers on the heap: fresh mappings per message would measure
  // page faults, not the nodes.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  kvlog::v3::SetEnv("KVLOG_LEVEL", "warn", false);
  return benchratio::RunWithRatios(argc, argv,
                                   {{"Pack/65536", "AnchorCtr/65536"},
                                    {"Pack/1048576", "AnchorCtr/1048576"},
                                    {"Unpack/65536", "AnchorCtr/65536"},
                                    {"Unpack/1048576", "AnchorCtr/1048576"}});
}
