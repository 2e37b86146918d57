// The panel's input-event packets: an 8-byte header, then one record. All
// multi-byte fields are big-endian on the wire; positions are 0..65535 over
// the target display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vexa {
namespace ril {

struct EventPacketHeader {
  uint8_t type = 0;
  uint8_t inverted_type = 0;  // ~type when valid
  uint16_t size = 0;          // whole packet, header included
  uint8_t reserved[4] = {0, 0, 0, 0};
};

struct MouseEvent {
  uint16_t x = 0;
  uint16_t y = 0;
  // 0 move, 1/2 left down/up, 3/4 middle down/up, 5/6 right down/up
  uint16_t status = 0;
};

struct WheelEvent {
  int16_t delta = 0;
};

struct TouchEvent {
  uint32_t id = 0;
  uint16_t x = 0;
  uint16_t y = 0;
  uint8_t status = 0;  // 0 down, 1 move, 2 up
  uint8_t orientation = 0;
  uint16_t major = 0;
  uint16_t minor = 0;
  uint16_t pressure = 0;
};

struct KeyboardEvent {
  uint16_t code = 0;
  uint8_t status = 0;  // 0 press, 1 release
};

struct PenEvent {
  uint16_t x = 0;
  uint16_t y = 0;
  uint8_t status = 0;  // 0 no contact
  uint16_t pressure = 0;
  uint8_t x_tilt = 0;
  uint8_t y_tilt = 0;
  uint8_t twist = 0;
};

constexpr size_t kEventPacketHeaderSize = 8;

// Type number and needed packet size (header included) of each record.
template <typename T>
struct PacketTraits;
template <>
struct PacketTraits<MouseEvent> {
  static constexpr uint8_t kType = 0;
  static constexpr size_t kSize = 14;
};
template <>
struct PacketTraits<WheelEvent> {
  static constexpr uint8_t kType = 1;
  static constexpr size_t kSize = 10;
};
template <>
struct PacketTraits<TouchEvent> {
  static constexpr uint8_t kType = 2;
  static constexpr size_t kSize = 24;
};
template <>
struct PacketTraits<KeyboardEvent> {
  static constexpr uint8_t kType = 3;
  static constexpr size_t kSize = 12;
};
template <>
struct PacketTraits<PenEvent> {
  static constexpr uint8_t kType = 4;
  static constexpr size_t kSize = 20;
};

// Fills the header from the first 8 bytes; false (with a warning) when
// there are fewer, false (silently) when the inverted type is wrong.
bool Deserialize(const uint8_t* data, size_t length, EventPacketHeader& header);

namespace detail {
// The checks shared by every record kind.
bool IsDeserializable(const uint8_t* data, size_t length, uint8_t type, size_t needed);
}  // namespace detail

// Whether the buffer holds a valid packet of the record's kind.
template <typename T, typename Traits = PacketTraits<T>>
bool IsDeserializable(const uint8_t* data, size_t length) {
  return detail::IsDeserializable(data, length, Traits::kType, Traits::kSize);
}

// Decode the record of a packet; on failure the record is left unchanged.
bool Deserialize(const uint8_t* data, size_t length, MouseEvent& event);
bool Deserialize(const uint8_t* data, size_t length, WheelEvent& event);
bool Deserialize(const uint8_t* data, size_t length, TouchEvent& event);
bool Deserialize(const uint8_t* data, size_t length, KeyboardEvent& event);
bool Deserialize(const uint8_t* data, size_t length, PenEvent& event);

std::string ToString(const MouseEvent& event);
std::string ToString(const WheelEvent& event);
std::string ToString(const TouchEvent& event);
std::string ToString(const KeyboardEvent& event);
std::string ToString(const PenEvent& event);

}  // namespace ril
}  // namespace vexa
