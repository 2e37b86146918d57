// Frames of the network recorder: a big-endian header with the JSON length J
// and the binary length B, then J bytes of JSON text and B binary bytes.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AudioSource/pcm_format.h"

namespace audiosource {

// Largest reassembly buffer, and so the largest frame a reader accepts.
constexpr size_t kMaxJsonBinaryBuffer = 10485760;

std::vector<uint8_t> SerializeJsonBinary(const nlohmann::json& json, const std::vector<uint8_t>& binary);

// 0 while the bytes do not hold a whole frame (outputs untouched), otherwise
// the frame's size 8 + J + B. Throws nlohmann::json errors for bad JSON text.
size_t UnserializeJsonBinary(const std::vector<uint8_t>& buffer, nlohmann::json& json, std::vector<uint8_t>& binary);

// Whether the header at the front of the bytes announces a frame larger than
// kMaxJsonBinaryBuffer (such a frame can never be received whole).
bool JsonBinaryFrameTooLarge(const std::vector<uint8_t>& buffer);

class StreamUnserializeWrapper {
 public:
  void PushData(const std::vector<uint8_t>& chunk);
  void PushData(const uint8_t* data, size_t size);

  std::vector<uint8_t>& Buffer() { return buffer_; }
  void Clear() { buffer_.clear(); }

 private:
  std::atomic<int64_t> last_report_ms_{0};
  std::vector<uint8_t> buffer_;
};

nlohmann::json HandshakeRequestMessage(const std::string& usage);
nlohmann::json StartMessage();
nlohmann::json StopMessage();

void to_json(nlohmann::json& j, const PcmFormat& format);

}  // namespace audiosource
