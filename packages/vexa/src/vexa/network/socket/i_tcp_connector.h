// Makes outgoing TCP connections, one attempt at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "vexa/network/socket/i_tcp_socket.h"

namespace vexa {
namespace v1 {

class ITcpConnector {
 public:
  using Endpoint = std::pair<std::string, uint16_t>;
  // An empty pointer exactly when the code is set.
  using ConnectCallback = std::function<void(std::unique_ptr<ITcpSocket>, const std::error_code&)>;

  virtual ~ITcpConnector() = default;

  virtual std::unique_ptr<ITcpSocket> Connect(const std::string& address, uint16_t port, std::error_code& error) = 0;
  virtual void AsyncConnect(const std::string& address, uint16_t port, ConnectCallback callback) = 0;
  // The pending attempt then reports operation_aborted.
  virtual void Cancel() = 0;
  virtual Endpoint GetLocalEndpoint() const = 0;
  virtual Endpoint GetRemoteEndpoint() const = 0;
};

}  // namespace v1
}  // namespace vexa
