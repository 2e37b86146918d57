// The sending side of screen mirroring: a transport service that keeps one
// ClientSession per sub-session with a receiver's "video_mirror.s", makes
// each session's video source on start and reports every session's events
// to one listener on the executor's External unit. Public operations run on
// the executor's Core unit and make the caller wait.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "VideoSource/capability.h"
#include "mirror_video/client/message_id.h"
#include "vexa/protocol/i_service.h"

namespace vexa {

using SessionId = std::string;

namespace v1 {
class Executor;
}

namespace video {

class IVideoSourceFactory;
class ISourcePipelineFactory;

inline constexpr const char* kVersionName = "R.4.29.0-cc00a5";
std::string GetVersionName();

class MirrorVideoClient : public vexa::v1::IService {
 public:
  enum SinkOption : uint32_t {
    kKeepAspectRatio = 0,
  };

  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void OnStarted(const SessionId& id) = 0;
    virtual void OnStopped(const SessionId& id) = 0;
    virtual void OnError(const SessionId& id, std::error_code ec) = 0;
    virtual void OnSinkCapabilitiesUpdated(const SessionId& id,
                                           const std::vector<video_common::Capability>& capabilities) = 0;
  };

  class SessionListener;
  class NullListener;
  class ListenerProxy;

  // pipelines: how the sessions make their source pipelines; null takes
  // the built-in SourcePipelineFactory.
  MirrorVideoClient(std::shared_ptr<vexa::v1::Executor> executor, std::shared_ptr<IVideoSourceFactory> factory,
                    std::shared_ptr<ISourcePipelineFactory> pipelines = nullptr);
  ~MirrorVideoClient() override;
  MirrorVideoClient(const MirrorVideoClient&) = delete;
  MirrorVideoClient& operator=(const MirrorVideoClient&) = delete;

  std::string GetId() const override;
  std::string GetPartnerId() const override;
  std::vector<std::string> GetFeatures() const override;
  nlohmann::json GetConfigInfo() const override;
  std::string GetVersionName() const override;
  std::string InitSession(const std::string& sessionId, const vexa::v1::Context& context) override;
  bool SetupSession(const std::string& sessionId, const std::string& config) override;
  void Disconnect(const std::string& sessionId) override;
  void Shutdown() override;

  void SetClientListener(std::shared_ptr<IListener> listener);
  void SetMultiCastEnabled(bool enabled);
  void SetUdpTransferEnabled(bool enabled);
  void ChangeSinkOption(SinkOption option, bool enabled);
  void Start(const SessionId& id, Mode mode);
  void Stop();
  void Pause();
  void Resume();

  class MirrorVideoClientImpl;

 private:
  std::shared_ptr<vexa::v1::Executor> executor_;
  std::unique_ptr<MirrorVideoClientImpl> impl_;
};

}  // namespace video
}  // namespace vexa
