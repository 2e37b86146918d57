#include "remote_input/common/data/input_event.h"

#include <cstring>
#include <iterator>

#include <fmt/compile.h>

#include "kvlog/log_fmt.h"
#include "remote_input/common/data/input_event_format.h"
#include "remote_input/log_tag.h"

namespace vexa {
namespace ril {

namespace {


uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t Be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

bool Deserialize(const uint8_t* data, size_t length, EventPacketHeader& header) {
  if (data == nullptr || length < kEventPacketHeaderSize) {
    KVLOGW(kLogTag, "buffer size {} is not enough for make a header", length);
    return false;
  }
  header.type = data[0];
  header.inverted_type = data[1];
  header.size = Be16(data + 2);
  std::memcpy(header.reserved, data + 4, sizeof(header.reserved));
  return (header.type ^ header.inverted_type) == 0xFF;
}

namespace detail {

bool IsDeserializable(const uint8_t* data, size_t length, uint8_t type, size_t needed) {
  if (data == nullptr || length < needed) {
    KVLOGW(kLogTag, "buffer size {} is not enough for make a event", length);
    return false;
  }
  EventPacketHeader header;
  if (!Deserialize(data, length, header)) {
    KVLOGE(kLogTag, "fail to Deserialize packet header");
    return false;
  }
  if (header.type != type) {
    KVLOGE(kLogTag, "current packet is not event {}", unsigned(type));
    return false;
  }
  if (header.size < needed) {
    KVLOGE(kLogTag, "Packet size {} in header is less than needed {}, maybe uncompatible protocol", header.size,
           needed);
    return false;
  }
  if (header.size > needed) {
    KVLOGW(kLogTag, "Packet size {} in header is greater than needed {}", header.size, needed);
  }
  return true;
}

}  // namespace detail

bool Deserialize(const uint8_t* data, size_t length, MouseEvent& event) {
  if (!IsDeserializable<MouseEvent>(data, length)) {
    KVLOGE(kLogTag, "Fail to deserialize buffer to mouse event");
    return false;
  }
  const uint8_t* p = data + kEventPacketHeaderSize;
  event.x = Be16(p);
  event.y = Be16(p + 2);
  event.status = Be16(p + 4);
  return true;
}

bool Deserialize(const uint8_t* data, size_t length, WheelEvent& event) {
  if (!IsDeserializable<WheelEvent>(data, length)) {
    KVLOGE(kLogTag, "Fail to deserialize buffer to wheel event");
    return false;
  }
  event.delta = static_cast<int16_t>(Be16(data + kEventPacketHeaderSize));
  return true;
}

bool Deserialize(const uint8_t* data, size_t length, TouchEvent& event) {
  if (!IsDeserializable<TouchEvent>(data, length)) {
    KVLOGE(kLogTag, "Fail to deserialize buffer to touch event");
    return false;
  }
  const uint8_t* p = data + kEventPacketHeaderSize;
  event.id = Be32(p);
  event.x = Be16(p + 4);
  event.y = Be16(p + 6);
  event.status = p[8];
  event.orientation = p[9];
  event.major = Be16(p + 10);
  event.minor = Be16(p + 12);
  event.pressure = Be16(p + 14);
  return true;
}

bool Deserialize(const uint8_t* data, size_t length, KeyboardEvent& event) {
  if (!IsDeserializable<KeyboardEvent>(data, length)) {
    KVLOGE(kLogTag, "Fail to deserialize buffer to keyboard event");
    return false;
  }
  const uint8_t* p = data + kEventPacketHeaderSize;
  event.code = Be16(p);
  event.status = p[2];
  return true;
}

bool Deserialize(const uint8_t* data, size_t length, PenEvent& event) {
  if (!IsDeserializable<PenEvent>(data, length)) {
    KVLOGE(kLogTag, "Fail to deserialize buffer to pen event");
    return false;
  }
  const uint8_t* p = data + kEventPacketHeaderSize;
  event.x = Be16(p);
  event.y = Be16(p + 2);
  event.status = p[4];
  event.pressure = Be16(p + 6);
  event.x_tilt = p[8];
  event.y_tilt = p[9];
  event.twist = p[10];
  return true;
}

void AppendTo(fmt::memory_buffer& out, const MouseEvent& e) {
  fmt::format_to(std::back_inserter(out), FMT_COMPILE("Mouse Event: x [{}] , y [{}] , status [{}]"), e.x, e.y,
                 e.status);
}

void AppendTo(fmt::memory_buffer& out, const WheelEvent& e) {
  fmt::format_to(std::back_inserter(out), FMT_COMPILE("Wheel Event: delta [{}]"), e.delta);
}

void AppendTo(fmt::memory_buffer& out, const TouchEvent& e) {
  fmt::format_to(std::back_inserter(out),
                 FMT_COMPILE("Touch Event: id [{}] , x [{}] , y [{}] , major [{}] , minor [{}] , pressure [{}] , "
                             "orientation [{}] , status [{}]"),
                 e.id, e.x, e.y, e.major, e.minor, e.pressure, unsigned(e.orientation), unsigned(e.status));
}

void AppendTo(fmt::memory_buffer& out, const KeyboardEvent& e) {
  fmt::format_to(std::back_inserter(out), FMT_COMPILE("Keyboard Event: code [{}] , status [{}]"), e.code,
                 unsigned(e.status));
}

void AppendTo(fmt::memory_buffer& out, const PenEvent& e) {
  fmt::format_to(std::back_inserter(out),
                 FMT_COMPILE("Pen Event: x [{}] , y [{}] , status [{}] , pressure [{}] , x_tilt [{}] , y_tilt [{}] , "
                             "twist [{}]"),
                 e.x, e.y, unsigned(e.status), e.pressure, unsigned(e.x_tilt), unsigned(e.y_tilt), unsigned(e.twist));
}

namespace {
template <typename Event>
std::string Text(const Event& e) {
  fmt::memory_buffer out;
  AppendTo(out, e);
  return fmt::to_string(out);
}
}  // namespace

std::string ToString(const MouseEvent& e) { return Text(e); }
std::string ToString(const WheelEvent& e) { return Text(e); }
std::string ToString(const TouchEvent& e) { return Text(e); }
std::string ToString(const KeyboardEvent& e) { return Text(e); }
std::string ToString(const PenEvent& e) { return Text(e); }

}  // namespace ril
}  // namespace vexa
