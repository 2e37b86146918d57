#include "testpeer/presentation_panel.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "PPTMode/protocol/protocol_x3.h"
#include "PPTMode/protocol/protocol_x5.h"
#include "PPTMode/protocol/stream_cutter.h"

namespace testpeer {

PresentationPanel::PresentationPanel(Protocol protocol, Options options) : protocol_(protocol), options_(options) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) throw std::runtime_error("panel: socket");
  int one = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
  if (options_.receive_buffer > 0) {
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_RCVBUF, &options_.receive_buffer, sizeof(options_.receive_buffer));
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(options_.port);
  if (::inet_pton(AF_INET, options_.address.c_str(), &addr.sin_addr) != 1) {
    ::close(listen_fd_);
    throw std::runtime_error("panel: bad listen address " + options_.address);
  }
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(listen_fd_, 8) != 0) {
    ::close(listen_fd_);
    throw std::runtime_error("panel: cannot listen");
  }
  socklen_t len = sizeof(addr);
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  if (::pipe2(wake_pipe_, O_CLOEXEC) != 0) {
    ::close(listen_fd_);
    throw std::runtime_error("panel: pipe");
  }
  thread_ = std::thread([this] { Run(); });
}

PresentationPanel::~PresentationPanel() {
  const char byte = 1;
  (void)!::write(wake_pipe_[1], &byte, 1);
  thread_.join();
  const int fd = client_fd_.exchange(-1);
  if (fd >= 0) ::close(fd);
  ::close(listen_fd_);
  ::close(wake_pipe_[0]);
  ::close(wake_pipe_[1]);
}

void PresentationPanel::Run() {
  const auto format =
      protocol_ == Protocol::kX5 ? ppt::StreamCutter::Format::kX5 : ppt::StreamCutter::Format::kX3;
  ppt::StreamCutter cutter(format);
  uint8_t buffer[4096];
  while (true) {
    const int client = client_fd_.load();
    const bool reading = client >= 0 && !ended_ && !options_.never_read;
    pollfd fds[3] = {{wake_pipe_[0], POLLIN, 0}, {listen_fd_, POLLIN, 0}, {reading ? client : -1, POLLIN, 0}};
    if (::poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents) return;
    if (fds[1].revents & POLLIN) {
      const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        const int old = client_fd_.exchange(fd);
        if (old >= 0) ::close(old);
        cutter = ppt::StreamCutter(format);
        {
          std::lock_guard<std::mutex> lock(mutex_);
          received_ = 0;
        }
        ended_ = false;
        ++connections_;
      }
      continue;
    }
    if (reading && fds[2].revents) {
      const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ended_ = true;
        continue;
      }
      std::lock_guard<std::mutex> lock(mutex_);
      received_ += static_cast<size_t>(n);
      for (const auto& message : cutter.Feed(buffer, static_cast<size_t>(n))) {
        if (protocol_ == Protocol::kX5) {
          // Between the braces, unstuffed.
          const auto raw = ppt::DecodeData(message.data() + 1, static_cast<uint32_t>(message.size() - 2));
          X5Frame f;
          if (raw.size() >= 25) {
            f.kind = static_cast<uint16_t>(raw[0] << 8 | raw[1]);
            f.length = static_cast<uint16_t>(raw[2] << 8 | raw[3]);
            std::copy(raw.begin() + 4, raw.begin() + 20, f.session.begin());
            f.sequence = static_cast<uint16_t>(raw[23] << 8 | raw[24]);
            f.length_ok = raw.size() == 26u + f.length;
            const size_t body_end = std::min(raw.size(), 25u + static_cast<size_t>(f.length));
            f.body.assign(raw.begin() + 25, raw.begin() + body_end);
            uint8_t check = 0;
            for (size_t i = 0; i + 1 < raw.size(); ++i) check ^= raw[i];
            f.check_ok = check == raw.back();
          }
          x5_.push_back(std::move(f));
        } else {
          X3Message m;
          m.mode = ppt::ProtocolX3().ParseData(message.data(), static_cast<uint32_t>(message.size()));
          std::string text;
          for (size_t i = 0; i + 1 < message.size(); i += 2) text.push_back(static_cast<char>(message[i]));
          const auto at = text.find("uid='");
          if (at != std::string::npos) {
            const auto end = text.find('\'', at + 5);
            m.uid = text.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5);
          }
          x3_.push_back(std::move(m));
        }
      }
    }
  }
}

std::vector<PresentationPanel::X5Frame> PresentationPanel::X5Frames() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return x5_;
}

std::vector<PresentationPanel::X3Message> PresentationPanel::X3Messages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return x3_;
}

size_t PresentationPanel::BytesReceived() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

bool PresentationPanel::SendCommand(uint32_t kind_or_mode, int count) {
  std::vector<uint8_t> bytes;
  ppt::ProtocolX5 x5;
  x5.Reset();
  ppt::ProtocolX3 x3;
  for (int i = 0; i < count; ++i) {
    const auto one = protocol_ == Protocol::kX5 ? x5.GenerateData(kind_or_mode) : x3.GenerateData(kind_or_mode);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return SendRaw(bytes);
}

bool PresentationPanel::SendRaw(const std::vector<uint8_t>& bytes) {
  const int fd = client_fd_.load();
  if (fd < 0) return false;
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

void PresentationPanel::CloseClient() {
  const int fd = client_fd_.load();
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

bool PresentationPanel::WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit) const {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return pred();
}

}  // namespace testpeer
