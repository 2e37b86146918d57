#include "websocket_server/web_socket_server.h"

#include <QFile>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <nlohmann/json.hpp>
#include <utility>

#include "controller/controller.h"
#include "controller/screen_share_service.h"
#include "controller/statistics_service.h"
#include "data_center/data_center.h"
#include "kvlog/log_fmt.h"
#include "utils/driver_manager/driver_manager.h"
#include "utils/log_tag.h"
#include "utils/web_server/web_server.h"
#include "websocket_server/debug_command.h"

using utils::kLogTag;

namespace {

constexpr uint16_t kServerThreads = 2;

std::atomic<uint16_t> g_default_port{kDebugServerPort};

std::mutex& UninstallMutex() {
  static std::mutex mutex;
  return mutex;
}

void UninstallWithDriverManager() { utils::DriverManager::GetInstance()->UninstallCameraDriver(); }

std::function<void()>& UninstallAction() {
  static std::function<void()> action = UninstallWithDriverManager;
  return action;
}

std::string JsonToStr(const nlohmann::json& doc) {
  try {
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "json error: {}", e.what());
    return std::string();
  }
}

std::string NameMessage(const char* type, const std::string& name) {
  return JsonToStr(nlohmann::json{{"type", type}, {"name", name}});
}

std::string MirrorMessage(bool mirroring) {
  return JsonToStr(nlohmann::json{{"type", "mirrorStatus"}, {"isMirroring", mirroring}});
}

// The server's answers to one page's commands.
class ConnectionActions : public debug_ws::CommandActions {
 public:
  ConnectionActions(std::shared_ptr<utils::WebSocketConnection> connection, std::function<std::string(int)> min_rate)
      : connection_(std::move(connection)), min_rate_(std::move(min_rate)) {}

  void Reply(const std::string& text) override { connection_->Send(text); }
  void SetEnv(const std::string& name, const std::string& value) override { ::setenv(name.c_str(), value.c_str(), 1); }
  void UnsetEnv(const std::string& name) override { ::unsetenv(name.c_str()); }
  std::string GetEnv(const std::string& name) override {
    const char* value = ::getenv(name.c_str());
    return value ? value : "";
  }
  std::string SetMinFrameRate(int fps) override { return min_rate_(fps); }
  void UninstallCameraDriver() override {
    std::function<void()> action;
    {
      std::lock_guard<std::mutex> lock(UninstallMutex());
      action = UninstallAction();
    }
    if (action) action();
  }
  void Abort() override {
    connection_->Close("quit", [] { std::terminate(); });
  }

 private:
  std::shared_ptr<utils::WebSocketConnection> connection_;
  std::function<std::string(int)> min_rate_;
};

}  // namespace

WebSocketServer::WebSocketServer(QObject* parent)
    : QObject(parent), app_(std::make_unique<utils::WebServer>()), alive_(std::make_shared<Alive>()) {
  alive_->server = this;
  InitDebugWebSocket();
}

WebSocketServer::~WebSocketServer() {
  {
    std::lock_guard<std::mutex> lock(alive_->mutex);
    alive_->server = nullptr;
  }
  app_->Stop();
  if (future_.valid()) future_.wait();
  std::lock_guard<std::mutex> lock(mutex_);
  connections_.clear();
}

void WebSocketServer::SetDefaultPort(uint16_t port) { g_default_port = port; }

uint16_t WebSocketServer::DefaultPort() { return g_default_port; }

void WebSocketServer::SetUninstallCameraDriver(std::function<void()> uninstall) {
  std::lock_guard<std::mutex> lock(UninstallMutex());
  UninstallAction() = uninstall ? std::move(uninstall) : UninstallWithDriverManager;
}

void WebSocketServer::InitDebugWebSocket() {
  app_->Route("/", {"GET"}, [](const utils::WebRequest&) {
    utils::WebResponse response;
    QFile page(QStringLiteral(":/web/index.html"));
    if (page.open(QIODevice::ReadOnly)) response.body = page.readAll().toStdString();
    response.content_type = "text/html; charset=utf-8";
    return response;
  });
  utils::WebSocketRoute route;
  route.accept_origin = [this](const std::optional<std::string>& origin) {
    if (!origin || AcceptOrigin(*origin)) return true;
    KVLOGW(kLogTag, "websocket refused for origin {}", *origin);
    return false;
  };
  route.on_open = [this](const Connection& c) { OnOpen(c); };
  route.on_close = [this](const Connection& c, const std::string& reason) { OnClose(c, reason); };
  route.on_message = [this](const Connection& c, const std::string& data, bool binary) { OnMessage(c, data, binary); };
  app_->WebSocket("/ws", std::move(route));
  app_->BindAddress("127.0.0.1").Port(DefaultPort()).Concurrency(kServerThreads);
  try {
    app_->Listen();
    port_ = app_->BoundPort();
    KVLOGI(kLogTag, "debug server listens on 127.0.0.1:{}", port_);
    future_ = std::async(std::launch::async, [server = app_.get()] {
      try {
        server->Run();
      } catch (const std::exception& e) {
        KVLOGE(kLogTag, "debug server stopped: {}", e.what());
      }
    });
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "debug server cannot listen on port {}: {}", DefaultPort(), e.what());
  }

  MirrorData* mirror = DataCenter::GetMirrorData();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    mirroring_ = mirror->IsMirroring();
  }
  connect(mirror, &MirrorData::MirrorStatusChanged, this, [this](bool mirroring) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      mirroring_ = mirroring;
    }
    SendMirrorStatus(mirroring);
  });
}

bool WebSocketServer::AcceptOrigin(const std::string& origin) const {
  const std::string port = std::to_string(port_);
  return origin == "http://127.0.0.1:" + port || origin == "http://localhost:" + port;
}

void WebSocketServer::SetController(QSharedPointer<Controller> controller) {
  if (!controller) return;
  auto screen_share = controller->GetScreenShareService();
  auto statistics = controller->GetStatisticsService();
  if (screen_share) HookScreenShare(screen_share);
  if (statistics) HookStatistics(statistics);
  if (!screen_share || !statistics) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      controller_ = controller;
    }
    connect(controller.data(), &Controller::ServiceInitSuccess, this, &WebSocketServer::OnServiceInit);
  }
}

QSharedPointer<Controller> WebSocketServer::LockController() {
  QWeakPointer<Controller> weak;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    weak = controller_;
  }
  return weak.toStrongRef();
}

void WebSocketServer::OnServiceInit(ServiceClass service_class) {
  QSharedPointer<Controller> controller = LockController();
  if (!controller) return;
  if (service_class == kStatistics) {
    if (auto statistics = controller->GetStatisticsService()) HookStatistics(statistics);
  } else if (service_class == kScreenShare) {
    if (auto screen_share = controller->GetScreenShareService()) HookScreenShare(screen_share);
  }
}

void WebSocketServer::HookStatistics(const std::shared_ptr<StatisticsService>& service) {
  StatisticsService* s = service.get();
  // A service present at SetController also announces itself later.
  if (s == hooked_statistics_) return;
  hooked_statistics_ = s;
  connect(s, &StatisticsService::BitrateUpdate, this, [this](uint32_t v) { SendBitrate(v); });
  connect(s, &StatisticsService::SendFrameRateUpdate, this, [this](uint v) { SendFrameRate(v); });
  connect(s, &StatisticsService::CapturerChange, this, [this](const std::string& n) { SendCapturerName(n); });
  connect(s, &StatisticsService::EncoderChange, this, [this](const std::string& n) { SendEncoderName(n); });
  connect(s, &StatisticsService::NetworkDelayUpdate, this, [this](uint v) { SendNetworkDelay(v); });
}

void WebSocketServer::HookScreenShare(const std::shared_ptr<ScreenShareService>& service) {
  std::weak_ptr<Alive> alive = alive_;
  service->RegisterOutFrameChangeCallback([alive](unsigned int width, unsigned int height) {
    auto state = alive.lock();
    if (!state) return;
    std::lock_guard<std::mutex> lock(state->mutex);
    if (state->server) state->server->SendOutputSize(width, height);
  });
}

void WebSocketServer::SendBitrate(uint32_t bitrate) {
  Notify(JsonToStr(nlohmann::json{{"type", "bitrate"}, {"bitrate", bitrate}}));
}

void WebSocketServer::SendFrameRate(uint32_t frame_rate) {
  Notify(JsonToStr(nlohmann::json{{"type", "frameRate"}, {"frameRate", frame_rate}}));
}

void WebSocketServer::SendCapturerName(const std::string& name) {
  Notify(NameMessage("capturer", name));
  std::lock_guard<std::mutex> lock(mutex_);
  capturer_name_ = name;
}

void WebSocketServer::SendEncoderName(const std::string& name) {
  Notify(NameMessage("encoder", name));
  std::lock_guard<std::mutex> lock(mutex_);
  encoder_name_ = name;
}

void WebSocketServer::SendNetworkDelay(uint32_t delay) {
  Notify(JsonToStr(nlohmann::json{{"type", "networkDelay"}, {"delay", delay}}));
}

void WebSocketServer::SendMirrorStatus(bool mirroring) { Notify(MirrorMessage(mirroring)); }

void WebSocketServer::SendOutputSize(uint32_t width, uint32_t height) {
  Notify(JsonToStr(nlohmann::json{{"type", "resolution"}, {"width", width}, {"height", height}}));
}

void WebSocketServer::Notify(const std::string& text) {
  if (text.empty()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& connection : connections_) connection->Send(text);
}

void WebSocketServer::OnOpen(const Connection& connection) {
  KVLOGI(kLogTag, "a connection connect");
  std::lock_guard<std::mutex> lock(mutex_);
  connections_.insert(connection);
  connection->Send("hello");
  if (!capturer_name_.empty()) connection->Send(NameMessage("capturer", capturer_name_));
  if (!encoder_name_.empty()) connection->Send(NameMessage("encoder", encoder_name_));
  if (mirroring_) connection->Send(MirrorMessage(true));
}

void WebSocketServer::OnClose(const Connection& connection, const std::string& reason) {
  std::lock_guard<std::mutex> lock(mutex_);
  KVLOGI(kLogTag, "a connection close, reason: {}", reason);
  connections_.erase(connection);
}

void WebSocketServer::OnMessage(const Connection& connection, const std::string& data, bool is_binary) {
  if (is_binary) return;
  KVLOGI(kLogTag, "onmessage: {}", data);
  ConnectionActions actions(connection, [this](int fps) { return SetMinFrameRate(fps); });
  debug_ws::HandleCommand(data, actions);
}

std::string WebSocketServer::SetMinFrameRate(int fps) {
  QSharedPointer<Controller> controller = LockController();
  if (!controller) return "no controller";
  auto screen_share = controller->GetScreenShareService();
  if (!screen_share) return "no ScreenShare service";
  screen_share->SetMinFrameRate(fps);
  return "setMinFrameRate succuss";
}
