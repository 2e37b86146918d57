// What a port needs from a channel: reliability, its priority in the send
// queue and optionally the one channel to use (-1: any).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace vexa {
namespace v1 {

struct Requirement {
  bool reliable = false;
  uint8_t priority = 0;
  int32_t channel = -1;

  friend bool operator==(const Requirement& a, const Requirement& b) {
    return a.reliable == b.reliable && a.priority == b.priority && a.channel == b.channel;
  }
  friend bool operator!=(const Requirement& a, const Requirement& b) { return !(a == b); }
};

}  // namespace v1
}  // namespace vexa

namespace std {
template <>
struct hash<vexa::v1::Requirement> {
  size_t operator()(const vexa::v1::Requirement& r) const noexcept {
    size_t seed = std::hash<bool>()(r.reliable);
    auto mix = [&seed](size_t h) { seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    mix(std::hash<uint8_t>()(r.priority));
    mix(std::hash<int32_t>()(r.channel));
    return seed;
  }
};
}  // namespace std
