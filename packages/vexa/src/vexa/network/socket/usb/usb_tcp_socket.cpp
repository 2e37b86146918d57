#include "vexa/network/socket/usb/usb_tcp_socket.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include <asio/error.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include "kvlog/log.h"
#include "kvlog/log_fmt.h"
#include "posix_api/usb_dkvx_api.h"
#include "vexa/base/config.h"
#include "vexa/log_tag.h"
#include "vexa/network/socket/usb/usb_error.h"

namespace vexa {
namespace {

constexpr int kProbeIntervalMs = 10;
// The dongle's -6009 and -6010, as the interface passes them on.
constexpr int kDongleRecovered = -12509;
constexpr int kDongleBusy = -12510;

void PostReceive(asio::io_context& io, v1::ITcpSocket::ReceiveCallback cb, std::error_code ec, size_t n) {
  asio::post(io, [cb = std::move(cb), ec, n] { cb(ec, n); });
}

}  // namespace

// ---- reader ---------------------------------------------------------------

UsbTcpSocket::UsbTcpSocketReader::UsbTcpSocketReader(asio::io_context& io, int fd) : io_(io), fd_(fd) {
  thread_ = std::thread([this] { Run(); });
}

void UsbTcpSocket::UsbTcpSocketReader::AsyncRead(std::shared_ptr<std::vector<uint8_t>> buffer, size_t n,
                                                 ReceiveCallback callback) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    buffer_ = std::move(buffer);
    wanted_ = minimum_ = n;
    callback_ = std::move(callback);
  }
  cv_.notify_all();
}

void UsbTcpSocket::UsbTcpSocketReader::AsyncReadSome(std::shared_ptr<std::vector<uint8_t>> buffer,
                                                     ReceiveCallback callback) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    wanted_ = buffer->size();
    minimum_ = 1;
    buffer_ = std::move(buffer);
    callback_ = std::move(callback);
  }
  cv_.notify_all();
}

void UsbTcpSocket::UsbTcpSocketReader::Stop() {
  running_ = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void UsbTcpSocket::UsbTcpSocketReader::Run() {
  kvlog::v3::SetCurrentThreadName("UsbTcpSocketReader");
  KVLOGI(kLogTag, "Current thread is for UsbTcpSocketReader");
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    cv_.wait(lock, [&] { return !running_ || callback_; });
    if (!running_) return;
    size_t collected = 0;
    int failed = 1;
    while (collected < minimum_ && running_) {
      KVLOGT(kLogTag, "Begin receive tcp data");
      size_t want = std::min<size_t>(wanted_ - collected, INT_MAX);
      int ret = UsbRecv(fd_, reinterpret_cast<char*>(buffer_->data() + collected), static_cast<int>(want), 0);
      if (ret < 1) {
        KVLOGI(kLogTag, "Fail to receive data, return {}", ret);
        failed = ret;
        break;
      }
      KVLOGT(kLogTag, "Received tcp data");
      collected += std::min<size_t>(size_t(ret), want);
    }
    ReceiveCallback cb = std::move(callback_);
    callback_ = nullptr;
    buffer_.reset();
    if (!running_) return;  // closing: the completion is dropped
    std::error_code ec;
    if (failed == 0) {
      ec = asio::error::eof;
    } else if (failed < 0) {
      ec = ConvertToStdError(failed);
    }
    PostReceive(io_, std::move(cb), ec, collected);
  }
}

// ---- writer ---------------------------------------------------------------

UsbTcpSocket::UsbTcpSocketWriter::UsbTcpSocketWriter(asio::io_context& io, int fd) : io_(io), fd_(fd) {
  thread_ = std::thread([this] { Run(); });
}

void UsbTcpSocket::UsbTcpSocketWriter::AsyncWrite(std::shared_ptr<std::vector<uint8_t>> buffer,
                                                  SendCallback callback) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    buffer_ = std::move(buffer);
    callback_ = std::move(callback);
  }
  cv_.notify_all();
}

std::error_code UsbTcpSocket::UsbTcpSocketWriter::SendNow(const std::vector<uint8_t>& data) {
  std::lock_guard<std::mutex> lock(mutex_);
  return Send(data);
}

void UsbTcpSocket::UsbTcpSocketWriter::Stop() {
  running_ = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void UsbTcpSocket::UsbTcpSocketWriter::Run() {
  kvlog::v3::SetCurrentThreadName("UsbTcpSocketWriter");
  KVLOGI(kLogTag, "Current thread is for UsbTcpSocketWriter");
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    cv_.wait(lock, [&] { return !running_ || callback_; });
    if (!running_) return;
    SendCallback cb = std::move(callback_);
    callback_ = nullptr;
    auto buffer = std::move(buffer_);
    KVLOGT(kLogTag, "Begin send tcp data");
    std::error_code ec = Send(buffer ? *buffer : std::vector<uint8_t>());
    if (!running_) return;  // closing: the completion is dropped
    asio::post(io_, [cb = std::move(cb), ec] { cb(ec); });
    KVLOGT(kLogTag, "Sent tcp data");
  }
}

std::error_code UsbTcpSocket::UsbTcpSocketWriter::Send(const std::vector<uint8_t>& data) {
  const std::vector<uint8_t> empty;
  const std::vector<uint8_t>* current = &data;
  while (running_) {
    int ret = UsbSend(fd_, reinterpret_cast<const char*>(current->data()), static_cast<int>(current->size()), 0);
    if (ret >= 0) return ConvertToStdError(ret);
    if (ret == kUsbErrNoResult) continue;
    if (ret == kUsbErrNoAnswer || ret == kDongleBusy) {
      if (!current->empty()) KVLOGW(kLogTag, "send zero length packet");
      v1::SleepFor(kProbeIntervalMs);
      current = &empty;
      continue;
    }
    if (ret == kDongleRecovered) {
      KVLOGW(kLogTag, "dongle socket has been recovered");
      current = &data;
      continue;
    }
    return ConvertToStdError(ret);
  }
  return usb_detail::SystemError(ECANCELED);
}

// ---- socket ---------------------------------------------------------------

std::unique_ptr<UsbTcpSocket> UsbTcpSocket::Create(asio::io_context& io, int fd) {
  if (fd <= 0) return nullptr;
  return std::unique_ptr<UsbTcpSocket>(new UsbTcpSocket(io, fd));
}

UsbTcpSocket::UsbTcpSocket(asio::io_context& io, int fd)
    : io_(io),
      fd_(fd),
      reader_(std::make_unique<UsbTcpSocketReader>(io, fd)),
      writer_(std::make_unique<UsbTcpSocketWriter>(io, fd)) {}

UsbTcpSocket::~UsbTcpSocket() {
  // Closing first wakes a receive or send in flight, and every later call on
  // the descriptor is refused at once, so the threads can be joined.
  reader_->Halt();
  writer_->Halt();
  KVLOGI(kLogTag, "Close tcp socket {} begin", fd_);
  UsbClose(fd_);
  KVLOGI(kLogTag, "Close tcp socket {} end", fd_);
  reader_->Stop();
  writer_->Stop();
}

v1::ITcpSocket::Endpoint UsbTcpSocket::GetLocalEndpoint() const {
  return {"", static_cast<uint16_t>(fd_ & 0xFFFF)};
}

v1::ITcpSocket::Endpoint UsbTcpSocket::GetRemoteEndpoint() const { return {remote_address_, remote_port_}; }

std::error_code UsbTcpSocket::Receive(std::vector<uint8_t>&, size_t&) { return {}; }

void UsbTcpSocket::AsyncReceive(std::shared_ptr<std::vector<uint8_t>> buffer, size_t n, ReceiveCallback callback) {
  ReceiveCallback guarded = Guard(std::move(callback));
  if (n > buffer->size()) n = buffer->size();
  reader_->AsyncRead(std::move(buffer), n, std::move(guarded));
}

void UsbTcpSocket::AsyncReceiveSome(std::shared_ptr<std::vector<uint8_t>> buffer, ReceiveCallback callback) {
  ReceiveCallback guarded = Guard(std::move(callback));
  reader_->AsyncReadSome(std::move(buffer), std::move(guarded));
}

std::error_code UsbTcpSocket::Send(const std::vector<uint8_t>& data) { return writer_->SendNow(data); }

void UsbTcpSocket::AsyncSend(std::shared_ptr<std::vector<uint8_t>> data, SendCallback callback) {
  SendCallback guarded = Guard(std::move(callback));
  writer_->AsyncWrite(std::move(data), std::move(guarded));
}

void UsbTcpSocket::Cancel() { UsbSocketCancel(fd_); }

}  // namespace vexa
