// Listens and accepts incoming TCP connections.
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

class ITcpAcceptor {
 public:
  using Endpoint = std::pair<std::string, uint16_t>;
  // An empty pointer exactly when the code is set.
  using AcceptCallback = std::function<void(std::unique_ptr<ITcpSocket>, const std::error_code&)>;

  virtual ~ITcpAcceptor() = default;

  // An empty address means the configured bind address, port 0 the
  // configured port range.
  virtual std::error_code Listen(const std::string& address, uint16_t port) = 0;
  virtual std::unique_ptr<ITcpSocket> Accept(std::error_code& error) = 0;
  // Accepts one connection; call again from the callback for the next one.
  virtual void AsyncAccept(AcceptCallback callback) = 0;
  virtual void Cancel() = 0;
  virtual Endpoint GetLocalEndpoint() const = 0;
  // Always the empty endpoint.
  virtual Endpoint GetRemoteEndpoint() const = 0;
};

}  // namespace v1
}  // namespace vexa
