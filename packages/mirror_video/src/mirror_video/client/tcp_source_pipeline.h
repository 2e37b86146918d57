// Sends a sub-session's encoded frames through one data pipe over a private
// TCP line: connects to the receiver's "dataPort", or listens on sessions
// with connect policy 1 and the feature "nat".
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "mirror_video/client/source_pipeline.h"

namespace vexa {
namespace v1 {
class BasePipe;
}
namespace video {

class BufferFeedbackPipeNode;
class PipelineLoop;

class TcpSourcePipeline : public ISourcePipeline {
 public:
  // Frames are refused while the pipe holds this many bytes that the line
  // has not yet taken, so a fast source meets the line's pace instead of
  // piling frames up in memory.
  static constexpr size_t kUnsentBytesBound = 4 * 1024 * 1024;

  TcpSourcePipeline();
  ~TcpSourcePipeline() override;
  TcpSourcePipeline(const TcpSourcePipeline&) = delete;
  TcpSourcePipeline& operator=(const TcpSourcePipeline&) = delete;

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
  // Pipe state, touched only on the loop thread; shared with the video
  // callback so a late callback finds it alive.
  struct PipeState {
    std::unique_ptr<vexa::v1::BasePipe> pipe;
    std::shared_ptr<BufferFeedbackPipeNode> feedback;
  };

  void RunInThisThread(const std::function<void()>& task);
  void SetupPipe();
  void ReplacePipe(std::unique_ptr<vexa::v1::BasePipe> pipe);

  vexa::v1::Context context_;
  std::shared_ptr<IVideoSource> source_;
  std::shared_ptr<PipeState> state_;
  std::shared_ptr<PipelineLoop> loop_;
};

}  // namespace video
}  // namespace vexa
