#include "AudioSource/recorder/network/json_binary_protocol.h"

#include <chrono>

#include "AudioSource/log_tag.h"
#include "kvlog/log_fmt.h"

namespace audiosource {

namespace {

constexpr int64_t kReportPeriodMs = 1000;

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

uint32_t GetU32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint64_t FrameSize(const std::vector<uint8_t>& buffer) {
  return 8 + uint64_t{GetU32(buffer.data())} + uint64_t{GetU32(buffer.data() + 4)};
}

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::vector<uint8_t> SerializeJsonBinary(const nlohmann::json& json, const std::vector<uint8_t>& binary) {
  const std::string text = json.dump();
  std::vector<uint8_t> out;
  out.reserve(8 + text.size() + binary.size());
  PutU32(out, static_cast<uint32_t>(text.size()));
  PutU32(out, static_cast<uint32_t>(binary.size()));
  out.insert(out.end(), text.begin(), text.end());
  out.insert(out.end(), binary.begin(), binary.end());
  return out;
}

size_t UnserializeJsonBinary(const std::vector<uint8_t>& buffer, nlohmann::json& json, std::vector<uint8_t>& binary) {
  if (buffer.size() < 8) return 0;
  const uint64_t j = GetU32(buffer.data());
  const uint64_t total = FrameSize(buffer);
  if (buffer.size() < total) return 0;
  const auto* text = buffer.data() + 8;
  binary.assign(text + j, buffer.data() + total);
  json = nlohmann::json::parse(text, text + j);
  return static_cast<size_t>(total);
}

bool JsonBinaryFrameTooLarge(const std::vector<uint8_t>& buffer) {
  return buffer.size() >= 8 && FrameSize(buffer) > kMaxJsonBinaryBuffer;
}

void StreamUnserializeWrapper::PushData(const std::vector<uint8_t>& chunk) { PushData(chunk.data(), chunk.size()); }

void StreamUnserializeWrapper::PushData(const uint8_t* data, size_t size) {
  if (buffer_.size() >= kMaxJsonBinaryBuffer) {
    const int64_t now = NowMs();
    int64_t last = last_report_ms_.load();
    bool info = false;
    while (now - last >= kReportPeriodMs) {
      if (last_report_ms_.compare_exchange_weak(last, now)) {
        info = true;
        break;
      }
    }
    if (info) {
      KVLOGI(kLogTag, "buffer size over {}, data dropped!", kMaxJsonBinaryBuffer);
    } else {
      KVLOGT(kLogTag, "buffer size over {}, data dropped!", kMaxJsonBinaryBuffer);
    }
    return;
  }
  buffer_.insert(buffer_.end(), data, data + size);
}

nlohmann::json HandshakeRequestMessage(const std::string& usage) {
  nlohmann::json j;
  j["type"] = "HANDSHAKE_REQUEST";
  j["usage"] = usage;
  j["version"] = 1;
  return j;
}

nlohmann::json StartMessage() { return nlohmann::json{{"type", "START"}}; }

nlohmann::json StopMessage() { return nlohmann::json{{"type", "STOP"}}; }

void to_json(nlohmann::json& j, const PcmFormat& format) {
  j = nlohmann::json{{"sampleRate", format.sampleRate},
                     {"channels", format.channels},
                     {"samplesPerPacket", format.samplesPerPacket},
                     {"bitDepth", format.bitDepth}};
}

}  // namespace audiosource
