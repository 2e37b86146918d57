#include "platform/port/port_message.h"

namespace platform {

namespace {

template <typename T>
void PutValue(std::vector<uint8_t>* out, T value) {
  const size_t at = out->size();
  out->resize(at + sizeof(T));
  std::memcpy(out->data() + at, &value, sizeof(T));
}

// Reads a T at *pos when it fits before end.
template <typename T>
bool Get(const uint8_t* data, size_t end, size_t* pos, T* value) {
  if (end - *pos < sizeof(T)) return false;
  std::memcpy(value, data + *pos, sizeof(T));
  *pos += sizeof(T);
  return true;
}

}  // namespace

PortData PortData::Copy(const void* data, size_t size) {
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  if (size > 0 && data != nullptr) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes->assign(p, p + size);
  }
  PortData d;
  d.data_ = bytes->data();
  d.size_ = bytes->size();
  d.owned_ = std::move(bytes);
  return d;
}

PortData PortData::NoCopy(const void* data, size_t size) {
  PortData d;
  d.data_ = static_cast<const uint8_t*>(data);
  d.size_ = data != nullptr ? size : 0;
  return d;
}

PortData PortData::Own(std::vector<uint8_t> bytes) {
  auto owned = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
  PortData d;
  d.data_ = owned->data();
  d.size_ = owned->size();
  d.owned_ = std::move(owned);
  return d;
}

bool IsValidPortName(const std::string& name) {
  if (name.empty() || name.size() > kPortNameMaxLength || name[0] == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::vector<uint8_t> EncodePortMessageHeader(uint32_t msgid, const std::string& replyName,
                                             const std::vector<PortData>& blocks) {
  if (!replyName.empty() && !IsValidPortName(replyName)) return {};
  if (blocks.size() > kPortMessageMaxBlocks) return {};
  size_t body = 4 + 2 + replyName.size() + 4;
  for (const auto& b : blocks) {
    body += 4 + b.size();
    if (b.size() > kPortMessageMaxBytes || body > kPortMessageMaxBytes) return {};
  }
  std::vector<uint8_t> out;
  out.reserve(4 + 4 + 2 + replyName.size() + 4);
  PutValue<uint32_t>(&out, static_cast<uint32_t>(body));
  PutValue<uint32_t>(&out, msgid);
  PutValue<uint16_t>(&out, static_cast<uint16_t>(replyName.size()));
  out.insert(out.end(), replyName.begin(), replyName.end());
  PutValue<uint32_t>(&out, static_cast<uint32_t>(blocks.size()));
  return out;
}

void PortMessageReader::Append(const uint8_t* data, size_t size) {
  if (failed_ || size == 0) return;
  // Drop what was read before growing.
  if (consumed_ > 0 && consumed_ == buffer_.size()) {
    buffer_.clear();
    consumed_ = 0;
  } else if (consumed_ > (1u << 20)) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(consumed_));
    consumed_ = 0;
  }
  buffer_.insert(buffer_.end(), data, data + size);
}

PortMessageReader::Status PortMessageReader::Next(RawPortMessage* message, std::string* error) {
  auto fail = [&](const char* why) {
    failed_ = true;
    if (error) *error = why;
    return Status::kError;
  };
  if (failed_) return fail("stream already failed");
  const uint8_t* data = buffer_.data();
  const size_t end = buffer_.size();
  size_t pos = consumed_;
  uint32_t body = 0;
  if (!Get(data, end, &pos, &body)) return Status::kNeedMore;
  if (body > kPortMessageMaxBytes) return fail("message larger than the bound");
  if (body < 4 + 2 + 4) return fail("message shorter than its header");
  if (end - pos < body) return Status::kNeedMore;
  const size_t body_end = pos + body;

  RawPortMessage m;
  uint16_t name_length = 0;
  uint32_t count = 0;
  if (!Get(data, body_end, &pos, &m.msgid) || !Get(data, body_end, &pos, &name_length)) {
    return fail("truncated header");
  }
  if (body_end - pos < name_length) return fail("reply name overruns the message");
  m.replyName.assign(reinterpret_cast<const char*>(data + pos), name_length);
  pos += name_length;
  if (!m.replyName.empty() && !IsValidPortName(m.replyName)) return fail("bad reply port name");
  if (!Get(data, body_end, &pos, &count)) return fail("truncated header");
  if (count > kPortMessageMaxBlocks) return fail("too many blocks");
  // Each block needs at least its length field.
  if (count > (body_end - pos) / 4) return fail("block count overruns the message");
  m.blocks.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t length = 0;
    if (!Get(data, body_end, &pos, &length)) return fail("block length overruns the message");
    if (body_end - pos < length) return fail("block overruns the message");
    m.blocks.emplace_back(data + pos, data + pos + length);
    pos += length;
  }
  if (pos != body_end) return fail("bytes left after the last block");
  consumed_ = body_end;
  if (message) *message = std::move(m);
  return Status::kMessage;
}

}  // namespace platform
