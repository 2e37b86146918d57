// The bytes a data pipe puts on the TCP line, recorded by a relay between the
// two stations, against captures kept beside this file. The message series,
// keys and pids are fixed, so the stream is the same on every run; a change
// of how messages reach the socket must not change a byte of it.
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "relay/tcp_relay.h"
#include "vexa_fixtures/two_stations.h"
#include "vexa/context/cipher.h"
#include "vexa/data/pipe_node/crypto_pipe_node.h"
#include "vexa/data/pipe_node/fragment_pipe_node.h"
#include "vexa/data/pipe_node/sequence_pipe_node.h"
#include "vexa/network/udc/data_pipe.h"

namespace udc_test {
namespace {

using Bytes = std::vector<uint8_t>;
using Direction = test_relay::TcpRelay::Direction;
using vexa::v1::DataPipe;
using vexa::v1::Requirement;

Bytes CapturePattern(size_t size, uint8_t seed) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 29 + seed) ^ (i >> 7));
  return bytes;
}

// Sizes around the cipher block and the fragment size, a 64 KiB message and
// a burst of mid-sized ones sent back to back.
std::vector<Bytes> Series(uint8_t seed) {
  std::vector<Bytes> series;
  for (size_t size : {1, 15, 16, 17, 100, 1383, 1384, 1385, 1399, 1400, 1401, 2800, 4096, 65536}) {
    series.push_back(CapturePattern(size, seed++));
  }
  for (int i = 0; i < 24; ++i) series.push_back(CapturePattern(1000 + i * 97, seed++));
  return series;
}

struct Received {
  void Add(Bytes&& bytes) {
    std::lock_guard<std::mutex> lock(mutex);
    messages.push_back(std::move(bytes));
    cv.notify_all();
  }
  bool WaitCount(size_t n) {
    std::unique_lock<std::mutex> lock(mutex);
    return cv.wait_for(lock, std::chrono::seconds(30), [&] { return messages.size() >= n; });
  }
  std::mutex mutex;
  std::condition_variable cv;
  std::vector<Bytes> messages;
};

std::string GoldenPath(const std::string& name) { return std::string(UDC_GOLDEN_DIR) + "/" + name; }

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// UDC_WRITE_GOLDEN=1 writes the captures anew instead of comparing.
void CheckAgainstGolden(const Bytes& captured, const std::string& name) {
  const std::string path = GoldenPath(name);
  if (std::getenv("UDC_WRITE_GOLDEN") != nullptr) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(captured.data()), static_cast<std::streamsize>(captured.size()));
    return;
  }
  const Bytes golden = ReadFile(path);
  ASSERT_FALSE(golden.empty()) << "no capture at " << path;
  size_t first_difference = 0;
  while (first_difference < golden.size() && first_difference < captured.size() &&
         golden[first_difference] == captured[first_difference]) {
    ++first_difference;
  }
  EXPECT_EQ(captured.size(), golden.size()) << name;
  EXPECT_EQ(first_difference, std::min(captured.size(), golden.size())) << name << ": first differing byte";
}

class PipeCaptureTest : public TwoStations, public ::testing::WithParamInterface<bool> {
 protected:
  uint16_t ClientTcpPort(uint16_t serverPort) override {
    relay_ = std::make_unique<test_relay::TcpRelay>(kLocalhost, serverPort);
    return relay_->Port();
  }

  std::unique_ptr<DataPipe> MakePipe(Side& side, uint32_t pid, bool fireAndForget) {
    std::unique_ptr<DataPipe> pipe;
    side.Exec([&] {
      if (!fireAndForget) {
        pipe = side.udc->CreateDataPipe(pid, "capture", Requirement{true, 0, -1});
        return;
      }
      auto io = std::make_unique<asio::io_context>();
      auto base = side.udc->CreateBasePipe(pid, "capture", Requirement{true, 0, -1}, *io, true);
      pipe = std::make_unique<DataPipe>("capture.ff", std::move(io), std::move(base));
    });
    vexa::v1::Cipher cipher;
    cipher.method = "aes-128-ctr";
    cipher.key = Bytes(16, 0x3c);
    cipher.iv = Bytes(16, 0x5d);
    pipe->AppendNode<vexa::v1::CryptoPipeNode>(cipher, false)
        ->AppendNode<vexa::v1::FragmentPipeNode>(1400)
        ->AppendNode<vexa::v1::SequencePipeNode>(0u);
    return pipe;
  }

  std::unique_ptr<test_relay::TcpRelay> relay_;
};

TEST_P(PipeCaptureTest, FixedSeriesGivesTheCapturedBytes) {
  const bool fire_and_forget = GetParam();
  const uint32_t pid = fire_and_forget ? 5001 : 5000;
  relay_->ClearRecorded();
  relay_->SetRecording(true);
  auto a_pipe = MakePipe(a_, pid, fire_and_forget);
  auto b_pipe = MakePipe(b_, pid, fire_and_forget);
  Received at_a;
  Received at_b;
  a_pipe->Recv([&](Bytes&& bytes, const nlohmann::json&) { at_a.Add(std::move(bytes)); });
  b_pipe->Recv([&](Bytes&& bytes, const nlohmann::json&) { at_b.Add(std::move(bytes)); });

  // One direction at a time, so each recorded stream holds one pipe's bytes.
  const std::vector<Bytes> up = Series(1);
  for (const Bytes& message : up) a_pipe->ForceSend(message, nlohmann::json());
  ASSERT_TRUE(at_b.WaitCount(up.size()));
  const std::vector<Bytes> down = Series(101);
  for (const Bytes& message : down) b_pipe->ForceSend(message, nlohmann::json());
  ASSERT_TRUE(at_a.WaitCount(down.size()));
  EXPECT_EQ(at_b.messages, up);
  EXPECT_EQ(at_a.messages, down);
  a_pipe.reset();
  b_pipe.reset();

  const std::string stem = fire_and_forget ? "data_pipe_ff" : "data_pipe";
  CheckAgainstGolden(relay_->Recorded(Direction::kToTarget), stem + "_to_target.bin");
  CheckAgainstGolden(relay_->Recorded(Direction::kToClient), stem + "_to_client.bin");
}

INSTANTIATE_TEST_SUITE_P(Udc, PipeCaptureTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("FireAndForget") : std::string("Waiting");
                         });

}  // namespace
}  // namespace udc_test
