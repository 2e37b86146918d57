// Byte helpers and item storage shared by the RTCP parsers and builders.
#pragma once

#include <stdint.h>
#include <stdlib.h>

#include "rtp_rtcp.h"

namespace rtcp_internal {

inline uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline uint32_t Be24(const uint8_t* p) { return (static_cast<uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2]; }
inline uint32_t Be32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) | (p[2] << 8) | p[3];
}
inline void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
inline void Put24(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 16);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v);
}
inline void Put32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

// First word of a packet: version 2, no padding.
inline void PutHeader(uint8_t* p, int rc, int pt, int length) {
  p[0] = static_cast<uint8_t>(0x80 | (rc & 0x1F));
  p[1] = static_cast<uint8_t>(pt);
  Put16(p + 2, static_cast<uint32_t>(length));
}

// A parsed item array: on the stack up to N entries, else on the heap for
// the duration of the callback. Ok() is false when the heap had no room.
template <typename T, int N>
class Items {
 public:
  explicit Items(int count) {
    if (count > N) ptr_ = static_cast<T*>(calloc(static_cast<size_t>(count), sizeof(T)));
  }
  ~Items() {
    if (ptr_ != local_) free(ptr_);
  }
  Items(const Items&) = delete;
  Items& operator=(const Items&) = delete;
  bool Ok() const { return ptr_ != nullptr; }
  T* get() { return ptr_; }
  T& operator[](int i) { return ptr_[i]; }

 private:
  T local_[N] = {};
  T* ptr_ = local_;
};

inline void Deliver(rtp_session_t* session, const rtcp_msg_t* msg) {
  if (session->handler.on_rtcp) session->handler.on_rtcp(session->cbparam, msg);
}

}  // namespace rtcp_internal
