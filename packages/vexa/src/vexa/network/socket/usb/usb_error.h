// Results of the dongle socket calls as error codes.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>

struct UsbSockAddrIn;

namespace vexa {

// Above 0 and 0: success; -1: ECANCELED; other negatives: that value, all in
// asio's system category.
std::error_code ConvertToStdError(int result);

namespace usb_detail {
// Family 2, port and address in network order; false when ip is not a dotted
// IPv4 address.
bool MakeAddress(const std::string& ip, uint16_t port, UsbSockAddrIn* out);
std::error_code SystemError(int value);
}  // namespace usb_detail

}  // namespace vexa
