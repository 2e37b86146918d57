// Bytes from another local process through the port message reader, fed in
// pieces of varying size.
#include <cstddef>
#include <cstdint>

#include "platform/port/port_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::PortMessageReader reader;
  size_t at = 0;
  size_t piece = size > 0 ? (data[0] % 61) + 1 : 1;
  while (at < size) {
    const size_t n = size - at < piece ? size - at : piece;
    reader.Append(data + at, n);
    at += n;
    platform::RawPortMessage message;
    std::string error;
    while (reader.Next(&message, &error) == platform::PortMessageReader::Status::kMessage) {
    }
    if (!error.empty()) break;
  }
  return 0;
}
