// Arbitrary (sender ip, port, bytes) records into a multipath line over a fake
// socket: the whole consumer chain runs, every output is captured in memory.
// Record: last octet of 127.0.0.x, port (2 bytes LE), length, bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <asio/io_context.hpp>

#include "platform/net/interface_addresses.h"
#include "vexa/network/line/mp_line.h"
#include "vexa/network/socket/i_udp_socket.h"

namespace {

class FakeSocket : public vexa::v1::IUdpSocket {
 public:
  std::error_code Bind(const std::string&, uint16_t) override { return {}; }
  std::error_code Connect(const std::string&, uint16_t) override { return {}; }
  Endpoint GetLocalEndpoint() const override { return {"127.0.0.1", 7390}; }
  std::error_code Receive(std::vector<uint8_t>&, std::string&, uint16_t&, size_t&) override {
    return std::make_error_code(std::errc::operation_not_supported);
  }
  void AsyncReceive(std::shared_ptr<std::vector<uint8_t>> buffer, DatagramCallback&& callback) override {
    buffer_ = std::move(buffer);
    callback_ = std::move(callback);
  }
  std::error_code SendTo(const std::vector<uint8_t>& data, const std::string&, uint16_t) override {
    sent += data.size();
    return {};
  }
  void Cancel() override {}
  void SetOutboundInterface(const std::string&) override {}
  void JoinMulticastGroup(const std::string&, const std::string&) override {}
  void LeaveMulticastGroup(const std::string&, const std::string&) override {}

  // Completes the pending receive with one datagram; false when none is armed.
  bool Deliver(const std::string& ip, uint16_t port, const uint8_t* data, size_t n) {
    if (!callback_ || !buffer_) return false;
    auto cb = std::move(callback_);
    callback_ = nullptr;
    size_t take = std::min(n, buffer_->size());
    std::copy(data, data + take, buffer_->begin());
    cb(std::error_code(), take, ip, port);
    return true;
  }

  size_t sent = 0;

 private:
  std::shared_ptr<std::vector<uint8_t>> buffer_;
  DatagramCallback callback_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  asio::io_context io;
  auto socket = std::make_unique<FakeSocket>();
  FakeSocket* fake = socket.get();
  vexa::MpLine::Options options;
  options.addresses = platform::MakeInterfaceAddresses("simulated");
  auto line = std::make_unique<vexa::MpLine>(io, 0x00001234, std::move(socket),
                                             std::vector<std::string>{"127.0.0.1"}, 9000, options);
  size_t deliveries = 0;
  std::function<void()> arm = [&] {
    line->Receive([&](const std::error_code&, uint8_t stream, const std::vector<uint8_t>&) {
      if (stream > 1) std::abort();
      ++deliveries;
      return true;
    });
  };
  arm();
  size_t at = 0;
  while (at + 4 <= size) {
    std::string ip = "127.0.0." + std::to_string(data[at]);
    uint16_t port = static_cast<uint16_t>(data[at + 1] | data[at + 2] << 8);
    size_t n = std::min<size_t>(data[at + 3], size - at - 4);
    at += 4;
    if (!fake->Deliver(ip, port, data + at, n)) break;
    at += n;
    arm();
    io.poll();
  }
  line.reset();
  io.poll();
  return 0;
}
