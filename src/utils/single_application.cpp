#include "utils/single_application.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <atomic>
#include <cstdlib>
#include <system_error>

#include "kvlog/log_fmt.h"
#include "utils/app_utils.h"
#include "utils/log_tag.h"
#include "utils/web_server/web_server.h"

namespace utils {

namespace {

std::atomic<int> g_check_timeout_ms{500};

}  // namespace

uint16_t WebOpenThreadCount(unsigned hardware_threads) {
  const auto threads = static_cast<uint16_t>(hardware_threads);
  return threads < 2 ? 2 : threads;
}

void SingleApplication::SetCheckTimeoutMs(int ms) { g_check_timeout_ms = ms; }

QString SingleApplication::InstanceFolder() {
  // Not the shared /tmp: another user's instance would answer there.
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

QString SingleApplication::ServerPath() const { return QDir(InstanceFolder()).filePath(server_name_); }

SingleApplication::SingleApplication(int& argc, char** argv, bool exit_if_running)
    : QApplication(argc, argv), server_name_("CorvaneClient") {
  if (ServerExist()) {
    KVLOGI(kLogTag, "single app server is exist, exit");
    if (exit_if_running) {
      kvlog::v3::Flush();
      std::exit(0);
    }
    return;
  }
  // Only serialises two starts checking at the same moment; afterwards the
  // listening server alone marks the running instance.
  QLockFile lock(QDir(InstanceFolder()).filePath(server_name_ + ".lock"));
  if (!lock.tryLock(0)) {
    KVLOGI(kLogTag, "single app file is lock, exit ");
    kvlog::v3::Flush();
    std::exit(-1);
  }
  CreateServer();
  installEventFilter(this);
}

SingleApplication::~SingleApplication() {
  KVLOGI(kLogTag, "~SingleApplication ");
  StopWebOpenListen();
  web_open_app_.reset();
  delete server_;
  server_ = nullptr;
}

bool SingleApplication::ServerExist() {
  QLocalSocket socket;
  socket.connectToServer(ServerPath(), QIODevice::ReadWrite);
  if (!socket.waitForConnected(g_check_timeout_ms)) return false;
  socket.write(server_name_.toLatin1());
  socket.flush();
  socket.waitForBytesWritten(g_check_timeout_ms);
  socket.close();
  return true;
}

bool SingleApplication::CreateServer() {
  delete server_;
  server_ = new QLocalServer(this);
  // No access options: the folder is the user's own, and Qt's option path
  // would silently replace a stale socket instead of reporting it in use.
  connect(server_, &QLocalServer::newConnection, this, &SingleApplication::OnNewConnection);
  const QString path = ServerPath();
  bool ok = server_->listen(path);
  if (!ok && server_->serverError() == QAbstractSocket::AddressInUseError) {
    // Left behind by an instance that did not end cleanly: nobody answered.
    KVLOGI(kLogTag, "single app listen error {}, remove server", server_->errorString().toStdString());
    QLocalServer::removeServer(path);
    ok = server_->listen(path);
  }
  KVLOGI(kLogTag, "single app listen {} {}", path.toStdString(), ok);
  return ok;
}

bool SingleApplication::eventFilter(QObject* watched, QEvent* event) {
  return QApplication::eventFilter(watched, event);
}

void SingleApplication::OnNewConnection() {
  QLocalSocket* socket = server_ ? server_->nextPendingConnection() : nullptr;
  if (!socket) return;
  connect(socket, &QLocalSocket::disconnected, socket, &QLocalSocket::deleteLater);
  connect(
      socket, &QLocalSocket::readyRead, socket, [socket] { socket->readAll(); }, Qt::DirectConnection);
}

void SingleApplication::StartWebOpenListen() {
  if (web_open_thread_.joinable()) return;
  web_open_app_ = std::make_unique<WebServer>();
  WebServer* app = web_open_app_.get();
  const std::string version = GetClientVersion().toUtf8().toStdString();
  const uint16_t port = web_open_port_;
  const uint16_t threads = WebOpenThreadCount(hardware_threads_ ? *hardware_threads_
                                                                : std::thread::hardware_concurrency());
  web_open_thread_ = std::thread([app, version, port, threads] {
    WebCors cors;
    cors.enabled = true;
    cors.allow_credentials = true;
    app->Cors(cors);
    app->Route("/web_open", {"GET"}, [version](const WebRequest&) { return WebResponse{200, version}; });
    KVLOGI(kLogTag, "web app open run start");
    // Loopback only: the route is for the local browser, not the network.
    app->BindAddress("127.0.0.1").Port(port).Concurrency(threads);
    try {
      app->Run();
    } catch (const std::system_error& e) {
      KVLOGE(kLogTag, "web app open error {} {}", e.code().value(), e.code().message());
    } catch (...) {
      KVLOGE(kLogTag, "web app open unknow error");
    }
  });
}

void SingleApplication::StopWebOpenListen() {
  if (!web_open_thread_.joinable()) return;
  web_open_app_->Stop();
  KVLOGI(kLogTag, "join begin");
  web_open_thread_.join();
  KVLOGI(kLogTag, "join end");
  web_open_app_.reset();
}

std::string SingleApplication::WebOpenAddress() const {
  return web_open_app_ ? web_open_app_->BoundAddress() : std::string();
}

uint16_t SingleApplication::WebOpenPort() const { return web_open_app_ ? web_open_app_->BoundPort() : 0; }

uint16_t SingleApplication::WebOpenThreads() const {
  return web_open_app_ && web_open_app_->BoundPort() != 0 ? web_open_app_->concurrency() : 0;
}

}  // namespace utils
