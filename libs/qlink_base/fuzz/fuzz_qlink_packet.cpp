// Arbitrary bytes as a qlink stream: packets are cut in a loop until the
// parser wants more or gives up, each packet's body is decoded as its code's
// message, and the whole input is decoded as every message kind. A cut
// never consumes more than the input and a failed decode is one of the
// reader's own errors.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/deps/log/nub_log.h"
#include "base/deps/qlink/qlink_client.h"

namespace {

std::unique_ptr<qlink::Message> Make(int kind) {
  switch (kind) {
    case 0: return std::unique_ptr<qlink::Message>(new qlink::Connect());
    case 1: return std::unique_ptr<qlink::Message>(new qlink::ConnectAck());
    case 2: return std::unique_ptr<qlink::Message>(new qlink::Disconnect());
    case 3: return std::unique_ptr<qlink::Message>(new qlink::DisconnectAck());
    case 4: return std::unique_ptr<qlink::Message>(new qlink::SetParam());
    case 5: return std::unique_ptr<qlink::Message>(new qlink::SetParamAck());
    case 6: return std::unique_ptr<qlink::Message>(new qlink::Bind());
    case 7: return std::unique_ptr<qlink::Message>(new qlink::BindAck());
    case 8: return std::unique_ptr<qlink::Message>(new qlink::Unbind());
    case 9: return std::unique_ptr<qlink::Message>(new qlink::UnbindAck());
    case 10: return std::unique_ptr<qlink::Message>(new qlink::Push());
    case 11: return std::unique_ptr<qlink::Message>(new qlink::Pull());
    default: return std::unique_ptr<qlink::Message>(new qlink::PullAck());
  }
}

// The message kind of a code with a body, or -1.
int KindOf(int code) {
  static const int kinds[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1, -1, 10, -1, 11, 12};
  return code >= 0 && code <= 16 ? kinds[code] : -1;
}

void Decode(int kind, const char* data, size_t size) {
  auto msg = Make(kind);
  nub::Unpack up(data, size);
  try {
    msg->deserialize(up);
  } catch (const nub::SerializerError&) {
  } catch (const nub::UnpackError&) {
  }
  if (up.size() > size) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    nub::Log::setLevel(nub::LOG_FATAL + 1);
    return true;
  }();
  (void)quiet;
  std::vector<char> copy(data, data + size);
  nub::Unpack input(copy.data(), copy.size());
  for (;;) {
    const size_t before = input.size();
    nub::SmartPtr<qlink::QlinkPacket> packet;
    const int n = qlink::QlinkPacket::parse(input, packet);
    if (n <= 0) {
      if (input.size() != before) std::abort();
      break;
    }
    if (static_cast<size_t>(n) > before || input.size() != before - static_cast<size_t>(n) || packet->size() != static_cast<unsigned int>(n))
      std::abort();
    const int kind = KindOf(packet->code());
    if (kind >= 0) Decode(kind, packet->payload(), packet->payload_size());
    (void)packet->seq();
  }
  for (int kind = 0; kind <= 12; ++kind) Decode(kind, copy.data(), copy.size());
  return 0;
}
