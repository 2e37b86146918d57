// The developer statistics server: serves the debug page at "/" and streams
// the live screen-share statistics to it over the websocket "/ws", where the
// page also sends a few developer commands. Listens on 127.0.0.1 only and
// accepts websockets only from its own pages.
#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QWeakPointer>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "controller/service_class.h"

class Controller;
class StatisticsService;
class ScreenShareService;

namespace utils {
class WebServer;
class WebSocketConnection;
}  // namespace utils

// The debug server's port by default.
inline constexpr uint16_t kDebugServerPort = 7433;

class WebSocketServer : public QObject {
  Q_OBJECT

 public:
  explicit WebSocketServer(QObject* parent = nullptr);
  ~WebSocketServer() override;

  void InitDebugWebSocket();
  void SetController(QSharedPointer<Controller> controller);

  // The port the next server listens on (7433); 0 takes a free one.
  static void SetDefaultPort(uint16_t port);
  static uint16_t DefaultPort();
  // Runs what "uninstallCameraDriver" asks for, on the server thread that
  // handles it (the driver coordinator's uninstall; null restores it).
  static void SetUninstallCameraDriver(std::function<void()> uninstall);

  // The listening port; 0 when the server could not listen.
  uint16_t Port() const { return port_; }

  void SendBitrate(uint32_t bitrate);
  void SendFrameRate(uint32_t frame_rate);
  void SendCapturerName(const std::string& name);
  void SendEncoderName(const std::string& name);
  void SendNetworkDelay(uint32_t delay);
  void SendMirrorStatus(bool mirroring);
  void SendOutputSize(uint32_t width, uint32_t height);
  // A text frame to every open page; an empty text is not sent.
  void Notify(const std::string& text);

 private slots:
  void OnServiceInit(ServiceClass service_class);

 private:
  using Connection = std::shared_ptr<utils::WebSocketConnection>;

  void OnOpen(const Connection& connection);
  void OnClose(const Connection& connection, const std::string& reason);
  void OnMessage(const Connection& connection, const std::string& data, bool is_binary);
  void HookStatistics(const std::shared_ptr<StatisticsService>& service);
  void HookScreenShare(const std::shared_ptr<ScreenShareService>& service);
  bool AcceptOrigin(const std::string& origin) const;
  std::string SetMinFrameRate(int fps);
  QSharedPointer<Controller> LockController();

  QWeakPointer<Controller> controller_;
  bool mirroring_ = false;
  std::string encoder_name_;
  std::string capturer_name_;
  std::unique_ptr<utils::WebServer> app_;
  std::future<void> future_;
  // Guards the connections, every send to them, the cached values and the
  // controller reference.
  std::mutex mutex_;
  std::set<Connection> connections_;
  uint16_t port_ = 0;
  StatisticsService* hooked_statistics_ = nullptr;  // main thread
  // Callbacks that may outlive the server reach it through this.
  struct Alive {
    std::mutex mutex;
    WebSocketServer* server = nullptr;
  };
  std::shared_ptr<Alive> alive_;
};
