// Sends a sub-session's encoded frames over a private UDP line with a
// traversal companion and KCP on top: connects to the receiver's
// "dataPort", or binds on sessions with connect policy 1. Each start cycle
// draws a new auth code, the KCP conversation the receiver opens.
#pragma once

#include <cstdint>
#include <functional>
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

class UdpSourcePipeline : public ISourcePipeline {
 public:
  // Draws the auth code, 1..4294967294; the default asks the system's
  // random device.
  using AuthCodeSource = std::function<uint32_t()>;

  UdpSourcePipeline();
  explicit UdpSourcePipeline(AuthCodeSource auth_codes);
  ~UdpSourcePipeline() override;
  UdpSourcePipeline(const UdpSourcePipeline&) = delete;
  UdpSourcePipeline& operator=(const UdpSourcePipeline&) = delete;

  void SetSource(std::shared_ptr<IVideoSource> source) override;
  std::shared_ptr<IVideoSource> GetSource() const override;
  nlohmann::json Init(const vexa::v1::Context& context) override;
  bool Setup(const nlohmann::json& answer) override;
  nlohmann::json Prepare() override;
  void Start(const std::string& session_id) override;
  void Stop(const std::string& session_id) override;
  void FeedbackServerBufferCount(const std::string& session_id, uint32_t count) override;
  void SetBufferCountThreshold(int32_t threshold) override;

  static uint32_t RandomAuthCode();

 private:
  struct PipeState {
    std::unique_ptr<vexa::v1::BasePipe> pipe;
    std::shared_ptr<BufferFeedbackPipeNode> feedback;
    std::vector<uint8_t> frame;
  };

  void RunInThisThread(const std::function<void()>& task);
  bool SetupPipe(uint32_t auth_code);  // loop thread
  void ReplacePipe(std::unique_ptr<vexa::v1::BasePipe> pipe);

  const AuthCodeSource auth_codes_;
  vexa::v1::Context context_;
  std::shared_ptr<IVideoSource> source_;
  std::shared_ptr<PipeState> state_;
  std::shared_ptr<PipelineLoop> loop_;
};

}  // namespace video
}  // namespace vexa
