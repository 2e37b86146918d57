#include "mirror_video/client/mirror_video_client.h"

#include <cstdlib>
#include <ctime>
#include <map>
#include <set>
#include <utility>

#include "kvlog/log_fmt.h"
#include "mirror_video/client/client_session.h"
#include "mirror_video/client/source_pipeline_factory.h"
#include "mirror_video/data/config_helper.h"
#include "mirror_video/data/error_code.h"
#include "mirror_video/data/video_source_decorator.h"
#include "mirror_video/log_tag.h"
#include "vexa/executor/executor.h"

namespace vexa {
namespace video {

namespace {

constexpr int kBufferCountThreshold = 3;

std::error_code ClientMirrorError(Errc e) { return make_error_code(e); }

}  // namespace

std::string GetVersionName() { return kVersionName; }

// Logs each event and hands it to nobody.
class MirrorVideoClient::NullListener : public MirrorVideoClient::IListener {
 public:
  void OnStarted(const SessionId& id) override { KVLOGW(kLogTag, "MirrorVideo NullListener: id = {}", id); }
  void OnStopped(const SessionId& id) override { KVLOGW(kLogTag, "MirrorVideo NullListener: id = {}", id); }
  void OnError(const SessionId& id, std::error_code ec) override {
    KVLOGW(kLogTag, "MirrorVideo NullListener: id = {}, ec = {}: {}", id, ec.value(), ec.message());
  }
  void OnSinkCapabilitiesUpdated(const SessionId& id,
                                 const std::vector<video_common::Capability>& capabilities) override {
    KVLOGW(kLogTag, "{}: SessionId:{}, {} capabilities:", __PRETTY_FUNCTION__, id, capabilities.size());
  }
};

// Posts every event to the External unit of the raising thread's executor
// (the client's own where the thread has none) and calls the listener there.
class MirrorVideoClient::ListenerProxy : public MirrorVideoClient::IListener {
 public:
  ListenerProxy(std::shared_ptr<IListener> listener, std::weak_ptr<vexa::v1::Executor> fallback)
      : listener_(std::move(listener)), fallback_(std::move(fallback)) {}

  void OnStarted(const SessionId& id) override {
    Post(__PRETTY_FUNCTION__, [listener = listener_, id] {
      KVLOGI(kLogTag, "{} started", id);
      listener->OnStarted(id);
    });
  }
  void OnStopped(const SessionId& id) override {
    Post(__PRETTY_FUNCTION__, [listener = listener_, id] {
      KVLOGI(kLogTag, "{} stopped", id);
      listener->OnStopped(id);
    });
  }
  void OnError(const SessionId& id, std::error_code ec) override {
    Post(__PRETTY_FUNCTION__, [listener = listener_, id, ec] {
      KVLOGE(kLogTag, "Error({}) at {}: {}", ec.value(), id, ec.message());
      listener->OnError(id, ec);
    });
  }
  void OnSinkCapabilitiesUpdated(const SessionId& id,
                                 const std::vector<video_common::Capability>& capabilities) override {
    const std::string name = __PRETTY_FUNCTION__;
    Post(name, [listener = listener_, id, capabilities, name] {
      KVLOGI(kLogTag, "{}: SessionId:{}, {} capabilities:", name, id, capabilities.size());
      for (size_t i = 0; i < capabilities.size(); ++i) {
        KVLOGI(kLogTag, "[{}]{}", i, static_cast<std::string>(capabilities[i]));
      }
      listener->OnSinkCapabilitiesUpdated(id, capabilities);
    });
  }

 private:
  void Post(const std::string& tag, std::function<void()> task) {
    vexa::v1::Executor* executor = vexa::v1::Executor::Current();
    std::shared_ptr<vexa::v1::Executor> keep;
    if (executor == nullptr) {
      keep = fallback_.lock();
      executor = keep.get();
    }
    if (executor == nullptr) {
      KVLOGW(kLogTag, "No executor for {}", tag);
      return;
    }
    executor->Callback(tag, std::move(task));
  }

  std::shared_ptr<IListener> listener_;
  std::weak_ptr<vexa::v1::Executor> fallback_;
};

class MirrorVideoClient::MirrorVideoClientImpl {
 public:
  MirrorVideoClientImpl(std::shared_ptr<IVideoSourceFactory> factory, std::shared_ptr<ISourcePipelineFactory> pipelines,
                        std::weak_ptr<vexa::v1::Executor> executor)
      : listener(std::make_shared<NullListener>()),
        features({"seq", "udp", "postman", "nat", "udc", "crypto", "standalone_cursor", "cursor_size_optimize",
                  "dynamic_capability", "pipeline_priority_v2"}),
        factory(std::move(factory)),
        pipelines(pipelines ? std::move(pipelines) : std::make_shared<SourcePipelineFactory>()),
        executor(std::move(executor)) {
    config.SetLocalConfigInfo(nlohmann::json::object());
    config.SetTcpFirst(false);
    config.SetTcpEnabled(true);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
  }

  ~MirrorVideoClientImpl() {
    // Sessions report through the listener while they stop.
    while (!sessions.empty()) Disconnect(sessions.begin()->first);
    multicastPipelines.clear();
  }

  void Disconnect(const SessionId& id) {
    auto it = sessions.find(id);
    if (it == sessions.end()) {
      KVLOGE(kLogTag, "No session {} found", id);
      return;
    }
    auto session = std::move(it->second);
    sessions.erase(it);
    session.reset();
  }

  void StartSession(const SessionId& id, Mode mode) {
    auto it = sessions.find(id);
    if (it == sessions.end()) {
      listener->OnError(id, ClientMirrorError(Errc::kSessionNotFound));
      return;
    }
    const auto capabilities = it->second->GetSinkCapabilities();
    std::shared_ptr<IVideoSource> source = factory ? factory->Create(capabilities) : nullptr;
    if (!source) {
      KVLOGE(kLogTag, "Fail to create video source");
      listener->OnError(id, ClientMirrorError(Errc::kNoVideoSource));
      return;
    }
    source = std::make_shared<VideoSourceDecorator>(std::move(source));
    source->SetSessionId(id);
    it->second->Start(mode, source);
  }

  std::shared_ptr<IListener> listener;
  std::set<std::string> features;
  ConfigHelper config;
  std::map<SessionId, std::unique_ptr<ClientSession>> sessions;
  std::shared_ptr<IVideoSourceFactory> factory;
  std::map<std::string, std::shared_ptr<ISourcePipeline>> multicastPipelines;
  int bufferCountThreshold = kBufferCountThreshold;
  std::shared_ptr<ISourcePipelineFactory> pipelines;
  std::weak_ptr<vexa::v1::Executor> executor;
};

// One session's events, with its id, to the client's current listener.
class MirrorVideoClient::SessionListener : public ClientSession::IListener {
 public:
  SessionListener(MirrorVideoClientImpl* impl, SessionId id) : impl_(impl), id_(std::move(id)) {}
  void RequestStart(Mode mode) override { impl_->StartSession(id_, mode); }
  void OnStarted() override { impl_->listener->OnStarted(id_); }
  void OnStopped() override { impl_->listener->OnStopped(id_); }
  void OnError(std::error_code ec) override { impl_->listener->OnError(id_, ec); }
  void OnSinkCapabilitiesUpdated(const std::vector<video_common::Capability>& capabilities) override {
    impl_->listener->OnSinkCapabilitiesUpdated(id_, capabilities);
  }

 private:
  MirrorVideoClientImpl* impl_;
  const SessionId id_;
};

MirrorVideoClient::MirrorVideoClient(std::shared_ptr<vexa::v1::Executor> executor,
                                     std::shared_ptr<IVideoSourceFactory> factory,
                                     std::shared_ptr<ISourcePipelineFactory> pipelines)
    : executor_(std::move(executor)) {
  std::weak_ptr<vexa::v1::Executor> weak = executor_;
  executor_->Exec(__PRETTY_FUNCTION__, [&] {
    impl_ = std::make_unique<MirrorVideoClientImpl>(std::move(factory), std::move(pipelines), weak);
  });
}

MirrorVideoClient::~MirrorVideoClient() {
  executor_->Exec(__PRETTY_FUNCTION__, [this] { impl_.reset(); });
  executor_.reset();
}

std::string MirrorVideoClient::GetId() const { return "video_mirror.c"; }

std::string MirrorVideoClient::GetPartnerId() const { return "video_mirror.s"; }

std::vector<std::string> MirrorVideoClient::GetFeatures() const {
  return {impl_->features.begin(), impl_->features.end()};
}

nlohmann::json MirrorVideoClient::GetConfigInfo() const { return impl_->config.GetLocalConfigInfo(); }

std::string MirrorVideoClient::GetVersionName() const { return kVersionName; }

std::string MirrorVideoClient::InitSession(const std::string& sessionId, const vexa::v1::Context& context) {
  auto& impl = *impl_;
  if (impl.sessions.count(sessionId) != 0) {
    KVLOGW(kLogTag, "A session[{}] exists, remove", sessionId);
    impl.Disconnect(sessionId);
  }
  auto session = std::make_unique<ClientSession>(sessionId, std::make_shared<SessionListener>(&impl, sessionId),
                                                 impl.pipelines);
  const std::string ip = context.GetLocalIp();
  auto found = impl.multicastPipelines.find(ip);
  if (found == impl.multicastPipelines.end()) {
    if (auto pipeline = impl.pipelines->CreateMulticast()) {
      found = impl.multicastPipelines.emplace(ip, std::move(pipeline)).first;
    }
  }
  auto multicast = found == impl.multicastPipelines.end() ? nullptr : found->second;
  std::string text = session->Init(context, multicast, impl.bufferCountThreshold);
  if (!text.empty()) impl.sessions[sessionId] = std::move(session);
  return text;
}

bool MirrorVideoClient::SetupSession(const std::string& sessionId, const std::string& config) {
  auto it = impl_->sessions.find(sessionId);
  if (it == impl_->sessions.end()) {
    KVLOGE(kLogTag, "No session {} found, context: {}", sessionId, config);
    return false;
  }
  return it->second->Setup(config);
}

void MirrorVideoClient::Disconnect(const std::string& sessionId) { impl_->Disconnect(sessionId); }

void MirrorVideoClient::Shutdown() {
  while (!impl_->sessions.empty()) impl_->Disconnect(impl_->sessions.begin()->first);
  impl_->multicastPipelines.clear();
}

void MirrorVideoClient::SetClientListener(std::shared_ptr<IListener> listener) {
  executor_->Exec(__PRETTY_FUNCTION__, [this, &listener] {
    KVLOGI(kLogTag, "Set client listener");
    if (listener) {
      impl_->listener = std::make_shared<ListenerProxy>(std::move(listener), impl_->executor);
    } else {
      impl_->listener = std::make_shared<NullListener>();
    }
  });
}

void MirrorVideoClient::SetMultiCastEnabled(bool enabled) {
  executor_->Exec(__PRETTY_FUNCTION__, [this, enabled] {
    KVLOGI(kLogTag, "Set multi cast enabled, enabled: {}", enabled);
    if (enabled) {
      impl_->features.insert("multicast");
    } else {
      impl_->features.erase("multicast");
    }
  });
}

void MirrorVideoClient::SetUdpTransferEnabled(bool enabled) {
  executor_->Exec(__PRETTY_FUNCTION__, [this, enabled] {
    KVLOGI(kLogTag, "{}, enabled: {}", "SetUdpTransferEnabled", enabled);
    if (enabled) {
      impl_->features.insert("udp");
    } else {
      impl_->features.erase("udp");
    }
  });
}

void MirrorVideoClient::ChangeSinkOption(SinkOption option, bool enabled) {
  executor_->Exec(__PRETTY_FUNCTION__, [this, option, enabled] {
    KVLOGI(kLogTag, "Change sink option, option: {}, enabled: {}", static_cast<uint32_t>(option), enabled);
    if (option != kKeepAspectRatio) return;
    for (auto& entry : impl_->sessions) entry.second->NotifyAspectRatioPolicy(enabled);
  });
}

void MirrorVideoClient::Start(const SessionId& id, Mode mode) {
  KVLOGI(kLogTag, "Start video, id = {},  mode = {}", id, static_cast<uint32_t>(mode));
  executor_->Exec(__PRETTY_FUNCTION__, [this, &id, mode] { impl_->StartSession(id, mode); });
}

void MirrorVideoClient::Stop() {
  executor_->Exec(__PRETTY_FUNCTION__, [this] {
    KVLOGI(kLogTag, "Stop video");
    for (auto& entry : impl_->sessions) entry.second->Stop();
  });
}

void MirrorVideoClient::Pause() {
  executor_->Exec(__PRETTY_FUNCTION__, [this] {
    KVLOGI(kLogTag, "Pause video");
    for (auto& entry : impl_->sessions) entry.second->Pause();
  });
}

void MirrorVideoClient::Resume() {
  executor_->Exec(__PRETTY_FUNCTION__, [this] {
    KVLOGI(kLogTag, "Resume video");
    for (auto& entry : impl_->sessions) entry.second->Resume();
  });
}

}  // namespace video
}  // namespace vexa
