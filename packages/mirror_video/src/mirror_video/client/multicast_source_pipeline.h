// Sends one video stream to a multicast group for every receiver session
// that goes out from one local address. Members are the receivers' sessions;
// the stream starts once all have started and stops when the last leaves,
// and frames are refused while any member reports too many buffered frames.
// The stream is not encrypted.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mirror_video/client/source_pipeline.h"
#include "mirror_video/data/pipe_node/multicast_send_node.h"

namespace vexa {
namespace v1 {
class BasePipe;
}
namespace video {

class PipelineLoop;

class MulticastSourcePipeline : public ISourcePipeline {
 public:
  struct Member {
    std::string sessionId;
    std::string memberId;  // the member's address in the send node
    uint32_t bufferCount = 0;
    bool started = false;
  };

  MulticastSourcePipeline();
  // Group and member endpoints other than the announced ones.
  explicit MulticastSourcePipeline(MulticastSendNode::Endpoints endpoints);
  ~MulticastSourcePipeline() override;
  MulticastSourcePipeline(const MulticastSourcePipeline&) = delete;
  MulticastSourcePipeline& operator=(const MulticastSourcePipeline&) = delete;

  void SetSource(std::shared_ptr<IVideoSource> source) override;
  std::shared_ptr<IVideoSource> GetSource() const override;
  nlohmann::json Init(const vexa::v1::Context& context) override;
  bool Setup(const nlohmann::json& answer) override;
  nlohmann::json Prepare() override;
  void Start(const std::string& session_id) override;
  void Stop(const std::string& session_id) override;
  void FeedbackServerBufferCount(const std::string& session_id, uint32_t count) override;
  void SetBufferCountThreshold(int32_t threshold) override;

  // Registers a receiver's session and its member address before it starts.
  void AddMember(const std::string& session_id, const std::string& member_id);
  std::vector<Member> Members();

 private:
  struct PipeState {
    std::unique_ptr<vexa::v1::BasePipe> pipe;
    std::shared_ptr<MulticastSendNode> send_node;
    std::vector<Member> members;
    int32_t threshold = 3;
    bool streaming = false;
    std::vector<uint8_t> frame;
  };

  void RunInThisThread(const std::function<void()>& task);
  void SetupPipe(uint32_t conv);  // loop thread
  void StartStream();             // loop thread
  void StopStream();

  const MulticastSendNode::Endpoints endpoints_;
  std::shared_ptr<IVideoSource> source_;
  nlohmann::json info_;
  std::shared_ptr<PipeState> state_;
  std::shared_ptr<PipelineLoop> loop_;
};

}  // namespace video
}  // namespace vexa
