#include "orrin/utils/network/tcp_probe.h"

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/address.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <chrono>
#include <exception>

#include "kvlog/log_fmt.h"

namespace kvs::utils {

namespace {

asio::ip::address ParseNumeric(const std::string& ip) {
  asio::error_code ec;
  const auto v6 = asio::ip::make_address_v6(ip, ec);
  if (!ec) return v6;
  return asio::ip::make_address_v4(ip);  // throws for anything else
}

}  // namespace

int ProbeTcp(const std::string& ip, uint16_t port, int timeoutMs, const TcpProbeLog& log) {
  try {
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    const asio::ip::tcp::endpoint endpoint(ParseNumeric(ip), port);

    int result = kTcpProbeFailed;
    asio::steady_timer timer(io);
    const auto expiry = std::chrono::steady_clock::now() + std::chrono::nanoseconds(int64_t(timeoutMs) * 1000000);
    timer.expires_at(expiry);
    timer.async_wait([&socket, expiry](const asio::error_code& ec) {
      if (ec == asio::error::operation_aborted) return;
      if (std::chrono::steady_clock::now() >= expiry) {
        asio::error_code ignored;
        socket.close(ignored);
      }
    });
    socket.async_connect(endpoint, [&](const asio::error_code& ec) {
      if (ec) {
        if (log.connect_error_line) {
          KVLOGD(log.tag, "check network arrive asio err value {}, msg {}", ec.value(), ec.message());
        }
        result = ec.value();
        return;
      }
      asio::error_code ignored;
      socket.close(ignored);
      timer.cancel();
      result = 0;
    });
    io.run();
    return result;
  } catch (const std::exception& e) {
    if (log.exception_as_warning) {
      KVLOGW(log.tag, "asio catch exception {}", e.what());
    } else {
      KVLOGD(log.tag, "asio catch exception {}", e.what());
    }
  }
  return kTcpProbeFailed;
}

}  // namespace kvs::utils
