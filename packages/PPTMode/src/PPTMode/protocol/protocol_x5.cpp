#include "PPTMode/protocol/protocol_x5.h"

#include <QByteArray>
#include <QUuid>

#include <cstring>

namespace ppt {

std::vector<uint8_t> EncodeData(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  out.reserve(data.size() + data.size() / 8 + 2);
  for (uint8_t b : data) {
    switch (b) {
      case 0x7A: out.insert(out.end(), {0x7A, 0x01}); break;
      case 0x7B: out.insert(out.end(), {0x7A, 0x02}); break;
      case 0x7D: out.insert(out.end(), {0x7E, 0x02}); break;
      case 0x7E: out.insert(out.end(), {0x7E, 0x01}); break;
      default: out.push_back(b);
    }
  }
  return out;
}

std::vector<uint8_t> DecodeData(const uint8_t* data, uint32_t length) {
  std::vector<uint8_t> out;
  if (!data) return out;
  out.reserve(length);
  for (uint32_t i = 0; i < length; ++i) {
    const uint8_t b = data[i];
    const int prev = i == 0 ? -1 : data[i - 1];
    if (prev == 0x7A) {
      if (b == 0x02) out.push_back(0x7B);
      else if (b == 0x01) out.push_back(0x7A);
    } else if (prev == 0x7E) {
      if (b == 0x02) out.push_back(0x7D);
      else if (b == 0x01) out.push_back(0x7E);
    } else if (b != 0x7A && b != 0x7E) {
      out.push_back(b);
    }
  }
  return out;
}

uint32_t ProtocolX5::ParseData(const uint8_t* data, uint32_t length) {
  if (!data || length < 1 || data[0] != kFrameBegin || data[length - 1] != kFrameEnd) return 0;
  // The closing brace goes through as a data byte; only the kind is read.
  const std::vector<uint8_t> frame = DecodeData(data + 1, length - 1);
  if (frame.size() < kHeaderSize) return 0;
  return (static_cast<uint32_t>(frame[0]) << 8) | frame[1];
}

std::vector<uint8_t> ProtocolX5::GenerateData(uint32_t kind) {
  std::vector<uint8_t> body;
  switch (kind) {
    case kAuth: {
      body.push_back(0x00);
      const std::string uuid = IProtocol::UUID();
      body.insert(body.end(), uuid.begin(), uuid.end());
      break;
    }
    case kNotPresenting:
      body.assign(8, 0x00);
      break;
    case kPresenting:
      body.assign(29, 0x00);
      body[4] = 0x01;
      break;
    default:
      break;
  }
  const uint16_t sequence = static_cast<uint16_t>(sequence_);
  ++sequence_;

  std::vector<uint8_t> frame;
  frame.reserve(kHeaderSize + body.size() + 1);
  frame.push_back(static_cast<uint8_t>(kind >> 8));
  frame.push_back(static_cast<uint8_t>(kind));
  frame.push_back(static_cast<uint8_t>(body.size() >> 8));
  frame.push_back(static_cast<uint8_t>(body.size()));
  frame.insert(frame.end(), session_id_.begin(), session_id_.end());
  frame.insert(frame.end(), {0x02, 0x02, 0x00});
  frame.push_back(static_cast<uint8_t>(sequence >> 8));
  frame.push_back(static_cast<uint8_t>(sequence));
  frame.insert(frame.end(), body.begin(), body.end());
  uint8_t check = 0;
  for (uint8_t b : frame) check ^= b;
  frame.push_back(check);

  std::vector<uint8_t> out;
  out.reserve(frame.size() + 8);
  out.push_back(kFrameBegin);
  const std::vector<uint8_t> stuffed = EncodeData(frame);
  out.insert(out.end(), stuffed.begin(), stuffed.end());
  out.push_back(kFrameEnd);
  return out;
}

void ProtocolX5::Reset() {
  const QByteArray id = QUuid::createUuid().toRfc4122();
  if (id.size() == static_cast<int>(session_id_.size())) std::memcpy(session_id_.data(), id.constData(), id.size());
  sequence_ = 1;
}

}  // namespace ppt
