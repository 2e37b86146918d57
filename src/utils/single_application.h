// The program's Qt application object. Only one copy runs per user: a second
// start finds the first one's local server, tells it its name and exits. It
// also runs the local web-open listener, whose one route answers the client
// version to web pages of the local browser.
#pragma once

#include <QApplication>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

class QLocalServer;

namespace utils {

class WebServer;

// The web-open listener's port.
inline constexpr uint16_t kWebOpenPort = 7432;

// The machine's hardware thread count as a 16-bit number, at least 2.
uint16_t WebOpenThreadCount(unsigned hardware_threads);

class SingleApplication : public QApplication {
  Q_OBJECT

 public:
  // Ends the process with 0 when another instance answers (and
  // exit_if_running), with -1 when the lock file cannot be taken.
  SingleApplication(int& argc, char** argv, bool exit_if_running);
  ~SingleApplication() override;

  bool ServerExist();
  bool CreateServer();
  bool eventFilter(QObject* watched, QEvent* event) override;

  void StartWebOpenListen();
  void StopWebOpenListen();

  // Listener settings, read by the next StartWebOpenListen: the port (7432)
  // and the hardware thread count (the machine's when unset).
  void SetWebOpenPort(uint16_t port) { web_open_port_ = port; }
  void SetHardwareThreads(std::optional<unsigned> threads) { hardware_threads_ = threads; }
  // The running listener's bound address and port ("" and 0 when it does not
  // listen) and its server threads (0 without a listener).
  std::string WebOpenAddress() const;
  uint16_t WebOpenPort() const;
  uint16_t WebOpenThreads() const;

  // The user's own folder of the local socket and the lock file: the runtime
  // folder (mode 0700), the temporary folder when there is none.
  static QString InstanceFolder();
  // How long the check waits to connect and to write (500 ms each).
  static void SetCheckTimeoutMs(int ms);

 public slots:
  void OnNewConnection();

 private:
  QString ServerPath() const;

  QLocalServer* server_ = nullptr;
  QString server_name_;
  std::unique_ptr<WebServer> web_open_app_;
  std::thread web_open_thread_;
  uint16_t web_open_port_ = kWebOpenPort;
  std::optional<unsigned> hardware_threads_;
};

}  // namespace utils
