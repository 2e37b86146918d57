#include "PPTMode/ppt_mode_controller.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "PPTMode/log_tag.h"
#include "PPTMode/ppt_event_handler.h"
#include "PPTMode/ppt_mode_monitor.h"
#include "PPTMode/protocol/protocol_x3.h"
#include "PPTMode/protocol/protocol_x5.h"
#include "PPTMode/protocol/stream_cutter.h"
#include "kvlog/log_fmt.h"
#include "platform/main_queue.h"

namespace ppt {

namespace {

constexpr size_t kReceiveSize = 1024;

// Waits for the events on fd, or for the stop signal; true when fd is ready.
bool WaitReady(int fd, short events, int wake_fd) {
  while (true) {
    pollfd fds[2] = {{fd, events, 0}, {wake_fd, POLLIN, 0}};
    const int r = ::poll(fds, 2, -1);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 || (fds[1].revents & POLLIN)) return false;
    if (fds[0].revents) return true;
  }
}

}  // namespace

PPTModeController::PPTModeController(const std::string& address)
    : PPTModeController(address, GetPPTModeSettings()) {}

PPTModeController::PPTModeController(const std::string& address, const PPTModeSettings& settings,
                                     std::shared_ptr<platform::PointerEvents> events)
    : address_(address),
      monitor_(std::make_unique<PPTModeMonitor>(settings.monitor_poll, settings.monitor_step)),
      event_handler_(std::make_shared<PPTEventHandler>(std::move(events), settings.dongle_address)),
      settings_(settings),
      wake_fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

PPTModeController::~PPTModeController() {
  StopRun();
  if (worker_.valid()) worker_.wait();
  if (heartbeat_.valid()) heartbeat_.wait();
  CloseRunSocket();
  protocol_.reset();
  event_handler_.reset();
  monitor_.reset();
  if (wake_fd_ >= 0) ::close(wake_fd_);
}

void PPTModeController::SetUUID(const std::string& uuid) { IProtocol::SetUUID(uuid); }

void PPTModeController::StartRun(uint16_t port) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (running_) return;
  running_ = true;
  // A worker that ended on its own has nothing left to wait for; its
  // heartbeat may still be failing its last send.
  if (worker_.valid()) worker_.wait();
  if (heartbeat_.valid()) heartbeat_.wait();
  CloseRunSocket();
  uint64_t drained = 0;
  while (::read(wake_fd_, &drained, sizeof(drained)) > 0) {
  }
  worker_ = std::async(std::launch::async, [this, port] { Worker(port); });
}

void PPTModeController::StopRun() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!running_) return;
  running_ = false;
  // Wake every wait first: a sender blocked on a full socket holds the send lock.
  SignalStop();
  {
    std::lock_guard<std::mutex> send_lock(send_mutex_);
    const int fd = socket_.exchange(-1);
    if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
  }
  if (worker_.valid()) worker_.wait();
  // After the worker: it is the one that starts the monitor.
  monitor_->Stop();
  if (heartbeat_.valid()) heartbeat_.wait();
  CloseRunSocket();
}

void PPTModeController::SignalStop() {
  const uint64_t one = 1;
  ssize_t r;
  do {
    r = ::write(wake_fd_, &one, sizeof(one));
  } while (r < 0 && errno == EINTR);
}

bool PPTModeController::StopSignalled() const {
  pollfd p{wake_fd_, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

void PPTModeController::CloseRunSocket() {
  if (run_fd_ >= 0) {
    ::close(run_fd_);
    run_fd_ = -1;
  }
}

void PPTModeController::SendPPTModeToServer(bool presenting) {
  if (!running_) return;
  int64_t result = -1;
  {
    std::lock_guard<std::mutex> lock(send_mutex_);
    if (!protocol_) return;
    if (x5_selected_) {
      result = SendLocked(protocol_->GenerateData(ProtocolX5::kNotPresenting + (presenting ? 1 : 0)));
    } else if (x3_selected_) {
      result = SendLocked(protocol_->GenerateData(ProtocolX3::kNotPresenting - (presenting ? 1 : 0)));
    } else {
      return;
    }
  }
  KVLOGI(kLogTag, "ppt send present status:{} result:{}", presenting ? 1 : 0, result);
}

int64_t PPTModeController::SendLocked(const std::vector<uint8_t>& bytes) {
  const int fd = socket_.load();
  if (fd < 0) return -1;
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t r = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (r > 0) {
      sent += static_cast<size_t>(r);
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitReady(fd, POLLOUT, wake_fd_)) return -1;
      continue;
    }
    return -1;
  }
  return static_cast<int64_t>(sent);
}

bool PPTModeController::ConnectSocket(int fd, uint32_t address_be, uint16_t port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = address_be;
  const int flags = ::fcntl(fd, F_GETFL, 0);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return false;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
    if (errno != EINPROGRESS && errno != EINTR) return false;
    if (!WaitReady(fd, POLLOUT, wake_fd_)) return false;
    int error = 0;
    socklen_t len = sizeof(error);
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) return false;
  }
  return ::fcntl(fd, F_SETFL, flags) == 0;
}

bool PPTModeController::ConnectToServer(uint16_t port) {
  if (address_.empty()) return false;
  std::vector<uint16_t> lists[2];
  if (port != 0) {
    KVLOGI(kLogTag, "ppt receive port in args, use protocol x5");
    lists[0] = {port};
  } else {
    lists[0] = settings_.x5_ports;
    lists[1] = settings_.x3_ports;
  }
  in_addr parsed{};
  const bool valid_address = ::inet_pton(AF_INET, address_.c_str(), &parsed) == 1;
  for (int list = 0; list < 2; ++list) {
    for (uint16_t p : lists[list]) {
      if (!running_) return false;
      const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd <= 0) {
        if (fd == 0) ::close(fd);
        return false;
      }
      {
        std::lock_guard<std::mutex> lock(send_mutex_);
        if (!running_) {
          ::close(fd);
          return false;
        }
        socket_ = fd;
      }
      if (!valid_address || !ConnectSocket(fd, parsed.s_addr, p)) {
        KVLOGI(kLogTag, "ppt try to connect port:{} failed", p);
        {
          std::lock_guard<std::mutex> lock(send_mutex_);
          socket_ = -1;
        }
        ::close(fd);
        continue;
      }
      run_fd_ = fd;
      KVLOGI(kLogTag, "ppt connect port:{}", p);
      std::lock_guard<std::mutex> lock(send_mutex_);
      if (list == 0) {
        KVLOGI(kLogTag, "ppt use protocol x5");
        protocol_ = std::make_unique<ProtocolX5>();
        x5_selected_ = true;
        x3_selected_ = false;
      } else {
        KVLOGI(kLogTag, "ppt use protocol x3");
        protocol_ = std::make_unique<ProtocolX3>();
        x3_selected_ = true;
        x5_selected_ = false;
      }
      return true;
    }
  }
  KVLOGE(kLogTag, "ppt ERROR: fail to bind all ports");
  return false;
}

void PPTModeController::Worker(uint16_t port) {
  if (!ConnectToServer(port)) return;
  if (x5_selected_) {
    int64_t result;
    {
      std::lock_guard<std::mutex> lock(send_mutex_);
      protocol_->Reset();
      result = SendLocked(protocol_->GenerateData(ProtocolX5::kAuth));
    }
    if (result < 0) KVLOGE(kLogTag, "ppt x5 send auth fail, status:{}", result);
  }
  heartbeat_ = std::async(std::launch::async, [this] { Heartbeat(); });
  monitor_->RegisterCallback([this](bool presenting) { SendPPTModeToServer(presenting); });
  if (running_) monitor_->Start();
  ReceiveLoop();
  // The stream has ended: later sends fail at once instead of writing into it.
  std::lock_guard<std::mutex> lock(send_mutex_);
  const int fd = socket_.exchange(-1);
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

void PPTModeController::Heartbeat() {
  uint8_t pass = 0;
  while (running_) {
    if (pass % 8 == 0) {
      int64_t result = -1;
      {
        std::lock_guard<std::mutex> lock(send_mutex_);
        if (protocol_ && x3_selected_) {
          result = SendLocked(protocol_->GenerateData(ProtocolX3::kHeartbeat));
        } else if (protocol_ && x5_selected_) {
          result = SendLocked(protocol_->GenerateData(ProtocolX5::kHeartbeat));
        }
      }
      if (result < 0) {
        KVLOGE(kLogTag, "ppt send heart beat fail, status:{}", result);
        return;
      }
    }
    ++pass;
    pollfd p{wake_fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(settings_.heartbeat_pass.count())) > 0) return;
  }
}

void PPTModeController::ReceiveLoop() {
  const int fd = run_fd_;
  StreamCutter cutter(x5_selected_ ? StreamCutter::Format::kX5 : StreamCutter::Format::kX3);
  uint8_t buffer[kReceiveSize];
  while (running_) {
    if (!WaitReady(fd, POLLIN, wake_fd_)) break;
    const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 1) break;
    for (const auto& message : cutter.Feed(buffer, static_cast<size_t>(n))) HandleMessage(message);
  }
}

void PPTModeController::HandleMessage(const std::vector<uint8_t>& message) {
  enum class Action { kNone, kExit, kPageUp, kPageDown } action = Action::kNone;
  const auto length = static_cast<uint32_t>(message.size());
  if (x5_selected_) {
    const uint32_t code = protocol_->ParseData(message.data(), length);
    KVLOGI(kLogTag, "ppt recv action:{}", code);
    if (code == ProtocolX5::kExit) action = Action::kExit;
    if (code == ProtocolX5::kPageUp) action = Action::kPageUp;
    if (code == ProtocolX5::kPageDown) action = Action::kPageDown;
  } else if (x3_selected_) {
    const uint32_t code = protocol_->ParseData(message.data(), length);
    if (code == ProtocolX3::kExit) action = Action::kExit;
    if (code == ProtocolX3::kPageDown) action = Action::kPageDown;
    if (code == ProtocolX3::kPageUp) action = Action::kPageUp;
  }
  if (action == Action::kNone) return;
  std::weak_ptr<PPTEventHandler> handler = event_handler_;
  platform::MainQueue().Async([handler, action] {
    auto h = handler.lock();
    if (!h) return;
    if (action == Action::kExit) h->ExitPPT();
    if (action == Action::kPageUp) h->PageUp();
    if (action == Action::kPageDown) h->PageDown();
  });
}

}  // namespace ppt
