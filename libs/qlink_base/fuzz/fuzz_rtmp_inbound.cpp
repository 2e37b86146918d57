// Bytes from a server through an RTMP connection's inbound parser after the
// handshake, through a recording TCP double. The first byte picks how the
// bytes are cut into reads (0: one read). Every read gives -1 or a count of
// used bytes no larger than what was offered; nothing reads past the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/deps/log/nub_log.h"
#include "base/deps/rtmp/rtmp_connection.h"
#include "rtmppeer/recording_connection.h"

namespace {

unsigned g_frames = 0;
void OnStream(int, const char* data, unsigned size, ms::RtmpCodecInfo* info) {
  if (size > 0 && (data == nullptr || info == nullptr)) std::abort();
  g_frames += size > 0;
}
void OnEvent(int, int, const char* json) {
  if (json == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nub::Log::setLevel(nub::LOG_FATAL + 1);
  if (size < 1) return 0;
  const size_t cut = data[0];
  nub::RcVar<rtmp::RtmpConnection> conn(new rtmp::RtmpConnection(1));
  conn->setStreamCallback(&OnStream);
  conn->setEventCallback(&OnEvent);
  rtmppeer::RecordingConnection tcp(conn.get());
  conn->onConnected(&tcp);
  std::string handshake(3073, '\x11');
  handshake[0] = 3;
  if (tcp.Receive(handshake) != 3073) std::abort();
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  for (size_t at = 0; at < bytes.size() && !tcp.closed;) {
    const size_t n = cut == 0 ? bytes.size() : std::min(cut, bytes.size() - at);
    const size_t offered = tcp.unread.size() + n;
    const int used = tcp.Receive(bytes.substr(at, n));
    if (used < -1 || (used > 0 && static_cast<size_t>(used) > offered)) std::abort();
    at += n;
  }
  if (!tcp.closed) tcp.close();
  if (conn->getStatus() != rtmp::RTMP_STATUS_CLOSE) std::abort();
  return 0;
}
