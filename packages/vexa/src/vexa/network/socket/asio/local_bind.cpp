#include "vexa/network/socket/asio/local_bind.h"

#include <asio/error.hpp>

#include "vexa/base/config.h"

namespace vexa {

std::error_code MakeLocalBind(const std::string& address, uint16_t port, LocalBind& plan) {
  plan.text = address.empty() ? v1::Config::GetBindIp() : address;
  if (port != 0) {
    plan.low = plan.high = port;
  } else {
    const auto range = v1::Config::GetPortRange();
    plan.low = range.first;
    plan.high = range.second;
  }
  plan.address = asio::ip::address_v4::any();
  if (plan.text.empty()) return {};
  std::error_code ec;
  plan.address = asio::ip::make_address(plan.text, ec);
  if (ec) {
    plan.address = asio::ip::address_v4::any();
    return asio::error::invalid_argument;
  }
  return {};
}

}  // namespace vexa
