// One UDP socket. Calls and callbacks run on the thread of its io context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace vexa {
namespace v1 {

class IUdpSocket {
 public:
  using Endpoint = std::pair<std::string, uint16_t>;
  // Error, datagram length, sender address and port (empty and 0 on error).
  using DatagramCallback = std::function<void(const std::error_code&, size_t, const std::string&, uint16_t)>;

  virtual ~IUdpSocket() = default;

  // An empty address means the configured bind address, port 0 the
  // configured port range.
  virtual std::error_code Bind(const std::string& address, uint16_t port) = 0;
  // Fixes the default peer; sends nothing.
  virtual std::error_code Connect(const std::string& address, uint16_t port) = 0;
  virtual Endpoint GetLocalEndpoint() const = 0;
  virtual std::error_code Receive(std::vector<uint8_t>& buffer, std::string& address, uint16_t& port,
                                  size_t& received) = 0;
  virtual void AsyncReceive(std::shared_ptr<std::vector<uint8_t>> buffer, DatagramCallback&& callback) = 0;
  virtual std::error_code SendTo(const std::vector<uint8_t>& data, const std::string& address, uint16_t port) = 0;
  virtual void Cancel() = 0;
  // The multicast calls raise on an unparsable or non-IPv4 address and on a
  // failing option; callers catch.
  virtual void SetOutboundInterface(const std::string& interfaceAddress) = 0;
  virtual void JoinMulticastGroup(const std::string& groupAddress, const std::string& interfaceAddress) = 0;
  virtual void LeaveMulticastGroup(const std::string& groupAddress, const std::string& interfaceAddress) = 0;
};

}  // namespace v1
}  // namespace vexa
