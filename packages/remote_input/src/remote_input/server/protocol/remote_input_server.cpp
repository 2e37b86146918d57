#include "remote_input/server/protocol/remote_input_server.h"

#include <unordered_map>
#include <utility>

#include "kvlog/log_fmt.h"
#include "remote_input/log_tag.h"
#include "remote_input/server/data/data_multicaster.h"
#include "remote_input/server/data/data_processor.h"
#include "vexa/executor/executor.h"

namespace vexa {
namespace ril {

namespace {

constexpr const char* kVersionName = "R.5.25.2-cf6be6";

constexpr const char* kConstructTag =
    "vexa::ril::RemoteInputServer::RemoteInputServer(std::shared_ptr<Executor>, "
    "std::vector<std::shared_ptr<IDataSink>>)";
constexpr const char* kDestructTag = "virtual vexa::ril::RemoteInputServer::~RemoteInputServer()";
constexpr const char* kSetListenerTag =
    "void vexa::ril::RemoteInputServer::SetListener(std::shared_ptr<IServerListener>)";
constexpr const char* kStartTag = "void vexa::ril::RemoteInputServer::Start()";
constexpr const char* kStopTag = "void vexa::ril::RemoteInputServer::Stop()";
constexpr const char* kHasStartedTag = "bool vexa::ril::RemoteInputServer::HasStarted() const";

}  // namespace

class RemoteInputServer::RemoteInputServerImpl {
 public:
  class NullListener : public RemoteInputServer::IListener {
   public:
    void OnStart(bool started) override { KVLOGW(kLogTag, "NullListener: started: {}", started); }
    void OnStop() override { KVLOGW(kLogTag, "NullListener: stopped"); }
    void OnError(std::error_code ec) override { KVLOGE(kLogTag, "NullListener: Error({}): {}", ec.value(), ec.message()); }
  };

  // Re-posts every call to the External unit of the calling thread's executor.
  class ListenerProxy : public RemoteInputServer::IListener {
   public:
    explicit ListenerProxy(std::shared_ptr<RemoteInputServer::IListener> listener) : listener_(std::move(listener)) {}

    void OnStart(bool started) override {
      Post("virtual void vexa::ril::RemoteInputServer::RemoteInputServerImpl::ListenerProxy::OnStart(bool)",
           [listener = listener_, started] {
             KVLOGI(kLogTag, "started: {}", started);
             listener->OnStart(started);
           });
    }
    void OnStop() override {
      Post("virtual void vexa::ril::RemoteInputServer::RemoteInputServerImpl::ListenerProxy::OnStop()",
           [listener = listener_] {
             KVLOGI(kLogTag, "stopped");
             listener->OnStop();
           });
    }
    void OnError(std::error_code ec) override {
      Post("virtual void vexa::ril::RemoteInputServer::RemoteInputServerImpl::ListenerProxy::OnError(std::error_code)",
           [listener = listener_, ec] {
             KVLOGE(kLogTag, "Error({}): {}", ec.value(), ec.message());
             listener->OnError(ec);
           });
    }

   private:
    static void Post(const char* tag, std::function<void()> task) {
      v1::Executor* executor = v1::Executor::Current();
      if (executor == nullptr) {
        // Off the executor's threads there is no External unit to go to.
        task();
        return;
      }
      executor->Callback(tag, std::move(task));
    }

    std::shared_ptr<RemoteInputServer::IListener> listener_;
  };

  class SessionListener : public ServerSession::IListener {
   public:
    explicit SessionListener(RemoteInputServerImpl* impl) : impl_(impl) {}
    void OnStart(bool started) override { impl_->listener_->OnStart(started); }
    void OnStop() override { impl_->listener_->OnStop(); }
    void OnError(std::error_code ec) override { impl_->listener_->OnError(ec); }

   private:
    RemoteInputServerImpl* impl_;
  };

  RemoteInputServerImpl(const std::vector<std::shared_ptr<IDataSink>>& sinks, SessionSettings settings)
      : listener_owner_(std::make_shared<NullListener>()), processor_(multicaster_), settings_(settings) {
    listener_ = listener_owner_.get();
    for (const auto& sink : sinks) multicaster_.AddSink(sink);
  }

  ~RemoteInputServerImpl() {
    // Sessions first: their data pipes feed the processor.
    sessions_.clear();
  }

  std::string InitSession(const std::string& sessionId, const v1::Context& context) {
    auto session =
        std::make_unique<ServerSession>(std::make_shared<SessionListener>(this), processor_, settings_);
    nlohmann::json info = session->Init(context);
    if (!info.is_object()) info = nlohmann::json::object();
    if (!info.contains("data_port")) info["data_port"] = 0u;
    sessions_[sessionId] = std::move(session);
    return info.dump();
  }

  bool SetupSession(const std::string& sessionId, const std::string& text) {
    auto it = sessions_.find(sessionId);
    if (it == sessions_.end()) {
      KVLOGW(kLogTag, "No remote input session {} to set up", sessionId);
      return false;
    }
    return it->second->Setup(text);
  }

  void Disconnect(const std::string& sessionId) {
    auto it = sessions_.find(sessionId);
    if (it == sessions_.end()) return;
    const bool started = it->second->HasStarted();
    sessions_.erase(it);
    // A link lost mid-drag must not leave a button or a modifier down.
    if (started) processor_.CleanEvents();
  }

  void Shutdown() {
    sessions_.clear();
    processor_.CleanEvents();
  }

  void SetListener(std::shared_ptr<RemoteInputServer::IListener> listener) {
    if (!listener) {
      KVLOGW(kLogTag, "Empty listener, the current one stays");
      return;
    }
    listener_owner_ = std::make_shared<ListenerProxy>(std::move(listener));
    listener_ = listener_owner_.get();
  }

  void Start() {
    for (auto& entry : sessions_) entry.second->Start();
  }
  void Stop() {
    for (auto& entry : sessions_) entry.second->Stop();
  }
  bool HasStarted() const {
    for (const auto& entry : sessions_) {
      if (entry.second->HasStarted()) return true;
    }
    return false;
  }

 private:
  RemoteInputServer::IListener* listener_ = nullptr;
  std::shared_ptr<RemoteInputServer::IListener> listener_owner_;
  DataMulticaster multicaster_;
  DataProcessor processor_;
  std::unordered_map<std::string, std::unique_ptr<ServerSession>> sessions_;
  const SessionSettings settings_;
};

RemoteInputServer::RemoteInputServer(std::shared_ptr<v1::Executor> executor,
                                     std::vector<std::shared_ptr<IDataSink>> sinks, SessionSettings settings)
    : executor_(std::move(executor)) {
  executor_->Exec(kConstructTag, [this, &sinks, settings] {
    impl_ = std::make_unique<RemoteInputServerImpl>(sinks, settings);
  });
}

RemoteInputServer::~RemoteInputServer() {
  executor_->Exec(kDestructTag, [this] { impl_.reset(); });
  executor_.reset();
}

std::string RemoteInputServer::GetId() const { return "remote_input.r"; }
std::string RemoteInputServer::GetPartnerId() const { return "remote_input.s"; }
std::vector<std::string> RemoteInputServer::GetFeatures() const { return {"udc", "crypto", "pen"}; }
nlohmann::json RemoteInputServer::GetConfigInfo() const { return nullptr; }
std::string RemoteInputServer::GetVersionName() const { return kVersionName; }

std::string RemoteInputServer::InitSession(const std::string& sessionId, const v1::Context& context) {
  return impl_->InitSession(sessionId, context);
}

bool RemoteInputServer::SetupSession(const std::string& sessionId, const std::string& config) {
  return impl_->SetupSession(sessionId, config);
}

void RemoteInputServer::Disconnect(const std::string& sessionId) { impl_->Disconnect(sessionId); }

void RemoteInputServer::Shutdown() { impl_->Shutdown(); }

void RemoteInputServer::SetListener(std::shared_ptr<IListener> listener) {
  executor_->Exec(kSetListenerTag, [this, &listener] {
    KVLOGI(kLogTag, "operator()");
    impl_->SetListener(std::move(listener));
  });
}

void RemoteInputServer::Start() {
  executor_->Exec(kStartTag, [this] {
    KVLOGI(kLogTag, "operator()");
    impl_->Start();
  });
}

void RemoteInputServer::Stop() {
  executor_->Exec(kStopTag, [this] {
    KVLOGI(kLogTag, "operator()");
    impl_->Stop();
  });
}

bool RemoteInputServer::HasStarted() const {
  return executor_->Exec(kHasStartedTag, [this] {
    KVLOGI(kLogTag, "operator()");
    return impl_->HasStarted();
  });
}

}  // namespace ril
}  // namespace vexa
