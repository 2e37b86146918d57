#include "mirror_audio/client/mirror_audio_client.h"

#include <utility>

#include "kvlog/log_fmt.h"
#include "mirror_audio/data/error_code.h"
#include "mirror_audio/log_tag.h"
#include "vexa/executor/executor.h"

namespace vexa {
namespace audio {

class MirrorAudioClient::MirrorAudioClientImpl {
 public:
  // Forwards the session's events to the client's current listener.
  class SessionListener : public ClientSession::IListener {
   public:
    explicit SessionListener(MirrorAudioClientImpl* impl) : impl_(impl) {}
    void OnStarted() override { impl_->listener_->OnStarted(); }
    void OnStopped() override { impl_->listener_->OnStopped(); }
    void OnError(std::error_code ec) override { impl_->listener_->OnError(ec); }

   private:
    MirrorAudioClientImpl* impl_;
  };

  class NullListener : public MirrorAudioClient::IListener {
   public:
    void OnError(std::error_code ec) override { KVLOGW(kLogTag, "NullListener: ec = {}:{}", ec.value(), ec.message()); }
    void OnStarted() override { KVLOGW(kLogTag, "NullListener: audio started"); }
    void OnStopped() override { KVLOGW(kLogTag, "NullListener: audio stopped"); }
  };

  // Calls the wrapped listener on the External unit of the executor that
  // runs the raising thread (the client's own one elsewhere).
  class ListenerProxy : public MirrorAudioClient::IListener {
   public:
    ListenerProxy(std::shared_ptr<MirrorAudioClient::IListener> listener, std::weak_ptr<vexa::v1::Executor> fallback)
        : listener_(std::move(listener)), fallback_(std::move(fallback)) {}

    void OnError(std::error_code ec) override {
      Post(__PRETTY_FUNCTION__, [listener = listener_, ec] {
        KVLOGE(kLogTag, "Error({}): {}", ec.value(), ec.message());
        listener->OnError(ec);
      });
    }
    void OnStarted() override {
      Post(__PRETTY_FUNCTION__, [listener = listener_] {
        KVLOGI(kLogTag, "started");
        listener->OnStarted();
      });
    }
    void OnStopped() override {
      Post(__PRETTY_FUNCTION__, [listener = listener_] {
        KVLOGI(kLogTag, "stopped");
        listener->OnStopped();
      });
    }

   private:
    void Post(const std::string& tag, std::function<void()> task) {
      if (auto* current = vexa::v1::Executor::Current()) {
        current->Callback(tag, std::move(task));
      } else if (auto executor = fallback_.lock()) {
        executor->Callback(tag, std::move(task));
      }
    }

    std::shared_ptr<MirrorAudioClient::IListener> listener_;
    std::weak_ptr<vexa::v1::Executor> fallback_;
  };

  MirrorAudioClientImpl(std::shared_ptr<IAudioSourceFactory> factory, ClientSession::Clock clock,
                        std::weak_ptr<vexa::v1::Executor> executor)
      : listener_(std::make_shared<NullListener>()),
        factory_(std::move(factory)),
        clock_(std::move(clock)),
        executor_(std::move(executor)) {}

  ~MirrorAudioClientImpl() { EndSession(); }

  void SetClientListener(std::shared_ptr<MirrorAudioClient::IListener> listener) {
    if (listener) {
      listener_ = std::make_shared<ListenerProxy>(std::move(listener), executor_);
    } else {
      listener_ = std::make_shared<NullListener>();
    }
  }

  void Start(Mode mode) {
    if (!session_) {
      KVLOGE(kLogTag, "No session found, fail to start");
      listener_->OnError(make_error_code(Errc::kSessionNotFound));
      return;
    }
    if (!session_->IsSetUp()) {
      KVLOGE(kLogTag, "Session {} is not set up, fail to start", session_id_);
      listener_->OnError(make_error_code(Errc::kSessionNotFound));
      return;
    }
    session_->Start(mode);
  }

  void Stop() {
    if (!session_) {
      KVLOGE(kLogTag, "No session found, fail to stop");
      listener_->OnError(make_error_code(Errc::kSessionNotFound));
      return;
    }
    session_->Stop();
  }

  std::string InitSession(const std::string& id, const vexa::v1::Context& context) {
    if (session_) {
      KVLOGW(kLogTag, "A session[{}] exists, remove", session_id_);
      Disconnect(session_id_);
    }
    auto session = std::make_unique<ClientSession>(std::make_shared<SessionListener>(this), factory_, clock_);
    std::string config = session->Init(context);
    if (!config.empty()) {
      session_id_ = id;
      session_ = std::move(session);
    }
    return config;
  }

  bool SetupSession(const std::string& id, const std::string& config) {
    if (session_ && id == session_id_) return session_->Setup(config);
    KVLOGE(kLogTag, "No session {} found, context: {}", id, config);
    return false;
  }

  void Disconnect(const std::string& id) {
    if (session_ && id == session_id_) {
      EndSession();
      return;
    }
    KVLOGE(kLogTag, "No session {} found", id);
  }

  void EndSession() {
    session_id_.clear();
    // Moved out first: the session's end reports through this object.
    auto session = std::move(session_);
    session.reset();
  }

 private:
  std::shared_ptr<MirrorAudioClient::IListener> listener_;
  std::string session_id_;
  std::unique_ptr<ClientSession> session_;
  std::shared_ptr<IAudioSourceFactory> factory_;
  ClientSession::Clock clock_;
  std::weak_ptr<vexa::v1::Executor> executor_;
};

MirrorAudioClient::MirrorAudioClient(std::shared_ptr<vexa::v1::Executor> executor,
                                     std::shared_ptr<IAudioSourceFactory> factory)
    : MirrorAudioClient(std::move(executor), std::move(factory), ClientSession::SteadyClock()) {}

MirrorAudioClient::MirrorAudioClient(std::shared_ptr<vexa::v1::Executor> executor,
                                     std::shared_ptr<IAudioSourceFactory> factory, ClientSession::Clock clock)
    : executor_(std::move(executor)) {
  executor_->Exec(__PRETTY_FUNCTION__, [this, &factory, &clock] {
    impl_ = std::make_unique<MirrorAudioClientImpl>(std::move(factory), std::move(clock), executor_);
  });
}

MirrorAudioClient::~MirrorAudioClient() {
  executor_->Exec("virtual vexa::audio::MirrorAudioClient::~MirrorAudioClient()", [this] { impl_.reset(); });
  executor_.reset();
}

void MirrorAudioClient::SetClientListener(std::shared_ptr<IListener> listener) {
  executor_->Exec(__PRETTY_FUNCTION__, [this, &listener] { impl_->SetClientListener(std::move(listener)); });
}

void MirrorAudioClient::Start(Mode mode) {
  executor_->Exec(__PRETTY_FUNCTION__, [this, mode] {
    KVLOGI(kLogTag, "Start, mode = {}", static_cast<int32_t>(mode));
    impl_->Start(mode);
  });
}

void MirrorAudioClient::Stop() {
  executor_->Exec(__PRETTY_FUNCTION__, [this] {
    KVLOGI(kLogTag, "Stop");
    impl_->Stop();
  });
}

std::string MirrorAudioClient::InitSession(const std::string& sessionId, const vexa::v1::Context& context) {
  return impl_->InitSession(sessionId, context);
}

bool MirrorAudioClient::SetupSession(const std::string& sessionId, const std::string& config) {
  return impl_->SetupSession(sessionId, config);
}

void MirrorAudioClient::Disconnect(const std::string& sessionId) { impl_->Disconnect(sessionId); }

void MirrorAudioClient::Shutdown() { impl_->EndSession(); }

}  // namespace audio
}  // namespace vexa
