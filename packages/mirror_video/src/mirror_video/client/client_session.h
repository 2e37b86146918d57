// One mirroring sub-session with a receiver's "video_mirror.s": writes the
// init information, reads the setup answer, owns the control pipe and the
// chosen source pipeline, and turns the receiver's messages into calls on
// the pipeline, the source and its listener. Used on the executor's Core
// thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "VideoSource/capability.h"
#include "mirror_video/client/message_id.h"
#include "mirror_video/client/source_pipeline.h"
#include "mirror_video/data/config_helper.h"
#include "vexa/context/context.h"

namespace vexa {

using SessionId = std::string;

namespace v1 {
class ControlPipe;
}

namespace video {

class ISourcePipelineFactory;

class ClientSession {
 public:
  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void RequestStart(Mode mode) = 0;
    virtual void OnStarted() = 0;
    virtual void OnStopped() = 0;
    virtual void OnError(std::error_code ec) = 0;
    virtual void OnSinkCapabilitiesUpdated(const std::vector<video_common::Capability>& capabilities) = 0;
  };

  ClientSession(const SessionId& id, std::shared_ptr<IListener> listener,
                std::shared_ptr<ISourcePipelineFactory> pipelines);
  // Stops a running cast first (OnStopped).
  ~ClientSession();
  ClientSession(const ClientSession&) = delete;
  ClientSession& operator=(const ClientSession&) = delete;

  // Empty when no single-cast pipeline could be made. JSON errors of a
  // pipeline's result or of the configuration info reach the caller.
  std::string Init(const vexa::v1::Context& context, std::shared_ptr<ISourcePipeline> multicast,
                   int bufferCountThreshold);
  bool Setup(const std::string& text);
  std::vector<video_common::Capability> GetSinkCapabilities() const { return sinkCapabilities_; }

  void Start(Mode mode, std::shared_ptr<IVideoSource> source);
  void Stop();
  void Pause();
  void Resume();
  void NotifyAspectRatioPolicy(bool keep);

 private:
  void RegisterHandlers();
  bool OpenCommandPipe(uint16_t port);
  void HandleStartRequest(const nlohmann::json& content);
  void HandleStopRequest();
  void OnWindowSizeChanged(const nlohmann::json& content);
  void OnBufferCountChanged(const nlohmann::json& content);
  void OnFrameRateChanged(const nlohmann::json& content);
  void HandleCapabilityUpdateNotify(const nlohmann::json& content);
  void HandleStartReply(const nlohmann::json& content);
  void HandleError(const nlohmann::json& content);
  std::shared_ptr<IVideoSource> ActiveSource() const;
  bool Send(MessageId id, const nlohmann::json& content);

  const SessionId id_;
  vexa::v1::Context context_;
  ConfigHelper config_;
  std::vector<video_common::Capability> sinkCapabilities_;
  std::shared_ptr<IListener> listener_;
  uint32_t windowWidth_ = 0;
  uint32_t windowHeight_ = 0;
  std::unique_ptr<vexa::v1::ControlPipe> controlPipe_;
  std::shared_ptr<ISourcePipeline> singlecastPipeline_;
  std::shared_ptr<ISourcePipeline> multicastPipeline_;
  std::shared_ptr<ISourcePipeline> activePipeline_;
  int bufferCountThreshold_ = 0;
  std::shared_ptr<ISourcePipelineFactory> pipelines_;
};

}  // namespace video
}  // namespace vexa
