// Local address and ports for binding: the given or configured address and
// the given port or the configured range. Internal to the asio sockets.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>

#include <asio/ip/address.hpp>

namespace vexa {

struct LocalBind {
  std::string text;  // the given or configured address, possibly empty
  asio::ip::address address;
  uint16_t low = 0;
  uint16_t high = 0;
};

// Fills in the plan; an address text that does not parse gives
// invalid_argument (the ports are filled in all the same).
std::error_code MakeLocalBind(const std::string& address, uint16_t port, LocalBind& plan);

}  // namespace vexa
