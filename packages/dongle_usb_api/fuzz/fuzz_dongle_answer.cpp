// Arbitrary bytes as the dongle's answer record to each command code,
// through the answer decoding. Byte 0 picks the code and the caller's buffer
// length; the rest is the answer as the wait received it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "posix_api/usb_dkvx_api.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t control = data[0];
  // An exact-size copy, so reading past the answer is caught.
  std::vector<uint8_t> answer(data + 1, data + size);
  const uint8_t* a = answer.empty() ? nullptr : answer.data();
  static const uint8_t kEmpty = 0;
  if (!a) a = &kEmpty;
  const int length = control >> 3;  // caller's buffer: 0..31 bytes
  std::vector<char> buffer(size_t(length) + 1, 0);
  const int code = (control & 7) + 1;
  int ret = 0;
  if (code == 6) {
    ret = dkvx::DecodeRecvAnswer(a, answer.size(), buffer.data(), length);
  } else if (code == 8) {
    UsbSockAddrIn from{};
    int from_length = 0;
    ret = dkvx::DecodeRecvfromAnswer(a, answer.size(), buffer.data(), length, &from, &from_length);
  } else {
    ret = dkvx::DecodeResultAnswer(a, answer.size());
  }
  // Below 8 bytes no answer is usable.
  if (answer.size() < 8 && ret != kUsbErrNoAnswer) abort();
  return 0;
}
