#include "remote_input/server/data/data_processor.h"

#include <string_view>

#include "kvlog/log.h"
#include "remote_input/common/data/input_event_format.h"
#include "remote_input/log_tag.h"

namespace vexa {
namespace ril {

namespace {


template <typename Event>
void Dispatch(DataMulticaster& multicaster, const uint8_t* data, size_t remaining) {
  Event event;
  if (!Deserialize(data, remaining, event)) return;
  // Every event is logged: one buffer, no intermediate strings.
  fmt::memory_buffer line;
  constexpr std::string_view kPrefix = "Receive input event: ";
  line.append(kPrefix.data(), kPrefix.data() + kPrefix.size());
  AppendTo(line, event);
  line.push_back('\0');
  kvlog::v3::Logi(kvlog::FileName(__FILE__), __LINE__, __func__, kLogTag, line.data());
  multicaster.Handle(event);
}

}  // namespace

void DataProcessor::HandleData(const uint8_t* data, size_t length) {
  if (data == nullptr || length == 0) return;
  size_t offset = 0;
  while (offset < length) {
    const size_t step = HandleNewPacket(data + offset, length - offset);
    if (step == 0) break;
    offset += step;
  }
}

size_t DataProcessor::HandleNewPacket(const uint8_t* data, size_t remaining) {
  EventPacketHeader header;
  if (!Deserialize(data, remaining, header)) return 0;
  switch (header.type) {
    case PacketTraits<MouseEvent>::kType:
      Dispatch<MouseEvent>(multicaster_, data, remaining);
      break;
    case PacketTraits<WheelEvent>::kType:
      Dispatch<WheelEvent>(multicaster_, data, remaining);
      break;
    case PacketTraits<TouchEvent>::kType:
      Dispatch<TouchEvent>(multicaster_, data, remaining);
      break;
    case PacketTraits<KeyboardEvent>::kType:
      Dispatch<KeyboardEvent>(multicaster_, data, remaining);
      break;
    case PacketTraits<PenEvent>::kType:
      Dispatch<PenEvent>(multicaster_, data, remaining);
      break;
    default:
      break;
  }
  // A size of 0 would never advance and one past the end would over-read.
  if (header.size == 0 || header.size > remaining) return 0;
  return header.size;
}

}  // namespace ril
}  // namespace vexa
