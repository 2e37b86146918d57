#include "vexa/network/socket/usb/usb_udp_socket.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include "kvlog/log_fmt.h"
#include "posix_api/usb_dkvx_api.h"
#include "vexa/base/config.h"
#include "vexa/log_tag.h"
#include "vexa/network/socket/usb/usb_error.h"

namespace vexa {
namespace {

constexpr int kUdpOpenTries = 3;
constexpr auto kDropLogPeriod = std::chrono::milliseconds(1000);

}  // namespace

// ---- reader ---------------------------------------------------------------

UsbUdpSocket::UsbUdpSocketReader::UsbUdpSocketReader(asio::io_context& io, int fd) : io_(io), fd_(fd) {
  thread_ = std::thread([this] { Run(); });
}

void UsbUdpSocket::UsbUdpSocketReader::AsyncRead(std::shared_ptr<std::vector<uint8_t>> buffer,
                                                 DatagramCallback callback) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    buffer_ = std::move(buffer);
    callback_ = std::move(callback);
  }
  cv_.notify_all();
}

void UsbUdpSocket::UsbUdpSocketReader::Stop() {
  running_ = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void UsbUdpSocket::UsbUdpSocketReader::Run() {
  kvlog::v3::SetCurrentThreadName("UdpSocketReader");
  KVLOGI(kLogTag, "Current thread is for UDP SocketReader");
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    while (running_ && !callback_) {
      KVLOGT(kLogTag, "handler is nullptr");
      cv_.wait(lock);
    }
    if (!running_) {
      KVLOGI(kLogTag, "UdpSocketReader is not running");
      return;
    }
    KVLOGT(kLogTag, "Start receive udp data");
    UsbSockAddrIn from{};
    int from_length = sizeof(from);
    int size = static_cast<int>(std::min<size_t>(buffer_->size(), INT_MAX));
    int ret = UsbRecvfrom(fd_, buffer_->data(), size, 0, &from, &from_length);
    std::error_code ec;
    size_t received = 0;
    if (ret < 0) {
      KVLOGI(kLogTag, "Fail to receive data, return {}", ret);
      ec = ConvertToStdError(ret);
    } else {
      // An empty datagram is a datagram too.
      KVLOGT(kLogTag, "Received udp data");
      char text[INET_ADDRSTRLEN] = {};
      inet_ntop(AF_INET, &from.sin_addr, text, sizeof(text));
      last_address_ = text;
      last_port_ = ntohs(from.sin_port);
      // Never more than the buffer holds, whatever the dongle claims.
      received = std::min<size_t>(size_t(ret), size_t(size));
    }
    DatagramCallback cb = std::move(callback_);
    callback_ = nullptr;
    buffer_.reset();
    if (!running_) return;  // closing: the completion is dropped
    asio::post(io_, [cb = std::move(cb), ec, received, address = last_address_, port = last_port_] {
      cb(ec, received, address, port);
    });
  }
}

// ---- socket ---------------------------------------------------------------

UsbUdpSocket::UsbUdpSocket(asio::io_context& io, int protocol) : io_(io), protocol_(protocol) {
  int fd = 0;
  for (int i = 0; i < kUdpOpenTries; ++i) {
    fd = UsbSocket(2, 2, protocol);
    if (fd > 0) break;
  }
  fd_ = fd;
  if (fd > 0) {
    KVLOGI(kLogTag, "Create usb socket: {}", fd);
  } else {
    KVLOGE(kLogTag, "Fail to create socket: {}", fd);
  }
  if (fd > 0 && protocol == 0) reader_ = std::make_unique<UsbUdpSocketReader>(io, fd);
}

UsbUdpSocket::~UsbUdpSocket() {
  // Closing first wakes a receive in flight; the reader then ends.
  if (reader_) reader_->Halt();
  if (fd_ > 0) {
    KVLOGI(kLogTag, "Close udp socket {}", fd_);
    UsbClose(fd_);
    KVLOGI(kLogTag, "Closed udp socket {}", fd_);
  }
  if (reader_) reader_->Stop();
}

std::error_code UsbUdpSocket::Bind(const std::string&, uint16_t port) {
  if (fd_ <= 0) return usb_detail::SystemError(EBADF);
  uint32_t low = port;
  uint32_t high = port;
  if (port == 0) {
    auto range = v1::Config::GetPortRange();
    low = range.first;
    high = range.second;
  }
  std::error_code last;
  for (uint32_t p = low; p <= high; ++p) {
    UsbSockAddrIn address{};
    usb_detail::MakeAddress("0.0.0.0", static_cast<uint16_t>(p), &address);
    int ret = UsbBind(fd_, &address, sizeof(address));
    if (ret < 0) {
      KVLOGE(kLogTag, "Fail to bind {}, error code: {}", p, ret);
      last = ConvertToStdError(ret);
      continue;
    }
    KVLOGI(kLogTag, "Succeed to bind remote_port {}", ret);
    local_port_ = static_cast<uint16_t>(ret);
    return {};
  }
  return last;
}

std::error_code UsbUdpSocket::Connect(const std::string& ip, uint16_t port) {
  KVLOGI(kLogTag, "Connect to {}:{}", ip, port);
  std::lock_guard<std::mutex> lock(remote_mutex_);
  remote_address_ = ip;
  remote_port_ = port;
  return {};
}

v1::IUdpSocket::Endpoint UsbUdpSocket::GetLocalEndpoint() const { return {"", local_port_}; }

std::error_code UsbUdpSocket::Receive(std::vector<uint8_t>&, std::string&, uint16_t&, size_t&) { return {}; }

struct UsbUdpSocket::PendingReceive {
  std::shared_ptr<std::vector<uint8_t>> buffer;
  std::string remote_address;
  uint16_t remote_port = 0;
  DatagramCallback callback;
};

void UsbUdpSocket::AsyncReceive(std::shared_ptr<std::vector<uint8_t>> buffer, DatagramCallback&& callback) {
  auto pending = std::make_shared<PendingReceive>();
  pending->buffer = std::move(buffer);
  pending->callback = std::move(callback);
  {
    std::lock_guard<std::mutex> lock(remote_mutex_);
    pending->remote_address = remote_address_;
    pending->remote_port = remote_port_;
  }
  if (fd_ < 1) {
    DatagramCallback guarded = Guard(std::move(pending->callback));
    asio::post(io_, [guarded] { guarded(usb_detail::SystemError(EBADF), 0, std::string(), uint16_t(0)); });
    return;
  }
  Arm(std::move(pending));
}

void UsbUdpSocket::Arm(std::shared_ptr<PendingReceive> pending) {
  if (!reader_) return;  // a socket that only sends never completes a receive
  // Datagrams from another address than the connected peer are dropped and
  // the read goes on; a changed port of the peer's address is kept. Errors
  // always pass.
  DatagramCallback filtered = Guard([this, pending](const std::error_code& ec, size_t n, const std::string& address,
                                                    uint16_t port) {
    if (!ec && !pending->remote_address.empty() && pending->remote_port != 0 && address != pending->remote_address) {
      KVLOG_THROTTLE_SLOT(0, kDropLogPeriod, kLogTag, "Drop data from {}:{}", address, port);
      Arm(pending);
      return;
    }
    pending->callback(ec, n, address, port);
  });
  reader_->AsyncRead(pending->buffer, std::move(filtered));
}

std::error_code UsbUdpSocket::SendTo(const std::vector<uint8_t>& data, const std::string& ip, uint16_t port) {
  if (fd_ <= 0) return usb_detail::SystemError(EBADF);
  UsbSockAddrIn to{};
  if (!usb_detail::MakeAddress(ip, port, &to)) {
    KVLOGE(kLogTag, "Invalid ip: {}", ip);
    return usb_detail::SystemError(EINVAL);
  }
  int ret = UsbSendto(fd_, data.data(), static_cast<int>(std::min<size_t>(data.size(), INT_MAX)), 0, &to, sizeof(to));
  return ConvertToStdError(ret);
}

void UsbUdpSocket::Cancel() { UsbSocketCancel(fd_); }

}  // namespace vexa
