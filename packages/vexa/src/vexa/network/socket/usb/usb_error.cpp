#include "vexa/network/socket/usb/usb_error.h"

#include <arpa/inet.h>

#include <cerrno>
#include <cstring>

#include <asio/error.hpp>

#include "posix_api/usb_dkvx_api.h"

namespace vexa {

std::error_code ConvertToStdError(int result) {
  if (result >= 0) return std::error_code(0, asio::error::get_system_category());
  if (result == -1) return usb_detail::SystemError(ECANCELED);
  return usb_detail::SystemError(result);
}

namespace usb_detail {

std::error_code SystemError(int value) { return std::error_code(value, asio::error::get_system_category()); }

bool MakeAddress(const std::string& ip, uint16_t port, UsbSockAddrIn* out) {
  std::memset(out, 0, sizeof(*out));
  in_addr parsed{};
  if (inet_pton(AF_INET, ip.c_str(), &parsed) != 1) return false;
  out->sin_len = sizeof(UsbSockAddrIn);
  out->sin_family = AF_INET;
  out->sin_port = htons(port);
  out->sin_addr = parsed.s_addr;
  return true;
}

}  // namespace usb_detail
}  // namespace vexa
