#include "vexa/network/socket/usb/usb_tcp_connector.h"

#include <cerrno>

#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include "kvlog/log.h"
#include "kvlog/log_fmt.h"
#include "posix_api/usb_dkvx_api.h"
#include "vexa/log_tag.h"
#include "vexa/network/socket/usb/usb_error.h"
#include "vexa/network/socket/usb/usb_tcp_socket.h"

namespace vexa {
namespace {
constexpr int kConnectorOpenTries = 3;
}  // namespace

UsbTcpConnector::UsbTcpConnector(asio::io_context& io) : io_(io) { thread_ = std::thread([this] { Run(); }); }

UsbTcpConnector::~UsbTcpConnector() {
  KVLOGI(kLogTag, "{} {} begin", "~UsbTcpConnector", static_cast<const void*>(this));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
  KVLOGI(kLogTag, "{} {} end", "~UsbTcpConnector", static_cast<const void*>(this));
}

void UsbTcpConnector::Run() {
  kvlog::v3::SetCurrentThreadName("UsbTcpSocketConnector");
  KVLOGI(kLogTag, "Current thread is for SocketConnector");
  std::unique_lock<std::mutex> lock(mutex_);
  while (running_) {
    cv_.wait(lock, [&] { return !running_ || handler_; });
    if (!running_) break;
    std::error_code ec;
    ConnectImpl(ip_, port_, ec);
    ip_.clear();
    port_ = 0;
    ConnectCallback handler = std::move(handler_);
    handler_ = nullptr;
    int fd = fd_;
    asio::post(io_, [&io = io_, fd, ec, handler = std::move(handler)]() mutable {
      handler(UsbTcpSocket::Create(io, fd), ec);
    });
  }
}

void UsbTcpConnector::ConnectImpl(const std::string ip, uint16_t port, std::error_code& ec) {
  int fd = 0;
  for (int i = 0; i < kConnectorOpenTries; ++i) {
    fd = UsbSocket(2, 1, 0);
    if (fd > 0) break;
  }
  fd_ = fd;
  if (fd <= 0) {
    KVLOGE(kLogTag, "Fail to create socket: {}", fd);
    // No socket is a failure: the last result, or EBADF when it was 0.
    ec = fd == 0 ? usb_detail::SystemError(EBADF) : ConvertToStdError(fd);
    return;
  }
  KVLOGI(kLogTag, "Create usb socket: {}", fd);
  UsbSockAddrIn address;
  if (!usb_detail::MakeAddress(ip, port, &address)) {
    KVLOGE(kLogTag, "Invalid ip: {}", ip);
    ec = usb_detail::SystemError(EINVAL);
    UsbClose(fd);
    fd_ = 0;
    return;
  }
  KVLOGI(kLogTag, "Begin connect");
  int ret = UsbConnect(fd, &address, sizeof(address));
  KVLOGI(kLogTag, "Socket {} connect return {}", fd, ret);
  ec = ConvertToStdError(ret);
  if (ec) {
    UsbClose(fd);
    fd_ = 0;
    KVLOGE(kLogTag, "Error({}) when {}: {}", ec.value(), "ConnectImpl", ec.message());
  }
}

void UsbTcpConnector::AsyncConnect(const std::string& ip, uint16_t port, ConnectCallback handler) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ip_ = ip;
    port_ = port;
    handler_ = std::move(handler);
  }
  cv_.notify_all();
}

std::unique_ptr<v1::ITcpSocket> UsbTcpConnector::Connect(const std::string& ip, uint16_t port, std::error_code& ec) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ip_ = ip;
    port_ = port;
  }
  ec.clear();
  ConnectImpl(ip, port, ec);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ip_.clear();
    port_ = 0;
  }
  return UsbTcpSocket::Create(io_, fd_);
}

void UsbTcpConnector::Cancel() { UsbSocketCancel(fd_); }

v1::ITcpConnector::Endpoint UsbTcpConnector::GetLocalEndpoint() const { return {"", 0}; }

v1::ITcpConnector::Endpoint UsbTcpConnector::GetRemoteEndpoint() const {
  std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock()) return {"", 0};
  return {ip_, port_};
}

std::error_code UsbTcpAcceptor::Listen(const std::string&, uint16_t) { return {}; }
std::unique_ptr<v1::ITcpSocket> UsbTcpAcceptor::Accept(std::error_code&) { return nullptr; }
void UsbTcpAcceptor::AsyncAccept(AcceptCallback) {}
void UsbTcpAcceptor::Cancel() {}
v1::ITcpAcceptor::Endpoint UsbTcpAcceptor::GetLocalEndpoint() const { return {"", 0}; }
v1::ITcpAcceptor::Endpoint UsbTcpAcceptor::GetRemoteEndpoint() const { return {"", 0}; }

}  // namespace vexa
