// Video packets through header nodes of two pipes on stations joined over
// loopback lines.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "mirror_video/data/video_packet.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"
#include "vexa/executor/executor.h"
#include "vexa/network/udc/base_pipe.h"
#include "vexa_fixtures/pipe_node_test_util.h"
#include "vexa_fixtures/two_stations.h"

namespace {

using json = nlohmann::json;
using Bytes = std::vector<uint8_t>;
using vexa::v1::BasePipe;
using vexa::v1::Executor;
using vexa::v1::Requirement;
using VideoHeaderNode = vexa::v1::CustomPacketPipeNode<vexa::video::VideoPacket, true>;

struct Received {
  Bytes data;
  json meta;
};

class VideoOverStations : public udc_test::TwoStations {};

TEST_F(VideoOverStations, TwoHundredPacketsArriveWholeWithTheirMeta) {
  constexpr size_t kCount = 200;
  constexpr uint32_t kPid = 7001;
  std::mt19937 rng(11);
  std::vector<Bytes> sent;
  for (size_t i = 0; i < kCount; ++i) {
    sent.push_back(pipe_node_test::Pattern(i, std::uniform_int_distribution<size_t>(0, 6000)(rng)));
  }
  std::unique_ptr<BasePipe> sender;
  std::unique_ptr<BasePipe> receiver;
  std::vector<Received> got;
  b_.Exec([&] {
    receiver = b_.udc->CreateBasePipe(kPid, "video", Requirement{true, 0, -1}, Executor::GetCoreContext());
    receiver->AppendNode<VideoHeaderNode>("Video packet");
    receiver->Recv([&got](Bytes&& data, const json& meta) { got.push_back({std::move(data), meta}); });
  });
  a_.Exec([&] {
    sender = a_.udc->CreateBasePipe(kPid, "video", Requirement{true, 0, -1}, Executor::GetCoreContext());
    sender->AppendNode<VideoHeaderNode>("Video packet");
    for (size_t i = 0; i < kCount; ++i) sender->ForceSend(sent[i], json{{"timestamp", 5000 + i}});
  });
  const bool arrived = b_.WaitOnCore([&] { return got.size() >= kCount; });
  b_.Exec([&] {
    EXPECT_TRUE(arrived) << got.size();
    ASSERT_EQ(got.size(), kCount);
    for (size_t i = 0; i < kCount; ++i) {
      ASSERT_EQ(got[i].data, sent[i]) << i;
      EXPECT_EQ(got[i].meta.at("seq"), i);
      EXPECT_EQ(got[i].meta.at("timestamp"), 5000 + i);
    }
  });
  a_.Exec([&] { sender.reset(); });
  b_.Exec([&] { receiver.reset(); });
}

}  // namespace
