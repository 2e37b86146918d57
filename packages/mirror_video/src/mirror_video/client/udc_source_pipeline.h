// Sends a sub-session's encoded frames on a base pipe of the session's own
// unified data channel, with a new pid each start cycle, and cursor updates
// on a standalone pipe when negotiated. Tags frames with the receiver
// capability they fit, encrypts, and adds KCP when the pipe is unreliable.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VideoSource/capability.h"
#include "mirror_video/client/source_pipeline.h"

namespace vexa {
namespace v1 {
class BasePipe;
}
namespace video {

class BufferFeedbackPipeNode;
class ConfigHelper;
class PipelineLoop;

// The first exact match, else the first capability of the same codec and
// pixel format that covers the wanted one, else -1.
int32_t FindTheBestCapabilityIndex(const video_common::Capability& wanted,
                                   const std::vector<video_common::Capability>& capabilities);

class UdcSourcePipeline : public ISourcePipeline {
 public:
  // The config helper must outlive the pipeline.
  explicit UdcSourcePipeline(const ConfigHelper& config);
  ~UdcSourcePipeline() override;
  UdcSourcePipeline(const UdcSourcePipeline&) = delete;
  UdcSourcePipeline& operator=(const UdcSourcePipeline&) = delete;

  void SetSource(std::shared_ptr<IVideoSource> source) override;
  std::shared_ptr<IVideoSource> GetSource() const override;
  nlohmann::json Init(const vexa::v1::Context& context) override;
  bool Setup(const nlohmann::json& answer) override;
  nlohmann::json Prepare() override;
  void Start(const std::string& session_id) override;
  void Stop(const std::string& session_id) override;
  void FeedbackServerBufferCount(const std::string& session_id, uint32_t count) override;
  void SetBufferCountThreshold(int32_t threshold) override;

 private:
  // Touched only on the loop thread; shared with the callbacks so a late
  // one finds it alive.
  struct PipeState {
    std::unique_ptr<vexa::v1::BasePipe> video;
    std::unique_ptr<vexa::v1::BasePipe> cursor;
    std::shared_ptr<BufferFeedbackPipeNode> feedback;
    std::vector<video_common::Capability> capabilities;
    bool dynamic_capability = false;
    std::vector<uint8_t> frame;
  };

  void RunInThisThread(const std::function<void()>& task);
  std::unique_ptr<vexa::v1::BasePipe> InitVideoPipeV1(uint32_t pid);
  std::unique_ptr<vexa::v1::BasePipe> InitVideoPipeV2(uint32_t pid);
  std::unique_ptr<vexa::v1::BasePipe> MakeVideoPipe(uint32_t pid, bool reliable);
  void SetupPipe();  // loop thread

  const ConfigHelper& config_;
  vexa::v1::Context context_;
  std::shared_ptr<IVideoSource> source_;
  bool reliable_ = false;
  std::shared_ptr<PipeState> state_;
  std::shared_ptr<PipelineLoop> loop_;
};

}  // namespace video
}  // namespace vexa
