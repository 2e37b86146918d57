// A receiver address. An empty ip with port 0 means "no address".
#pragma once

#include <cstdint>
#include <string>

namespace kvs::utils {

struct AddressInfo {
  std::string ip;
  uint16_t port = 0;
};

}  // namespace kvs::utils
