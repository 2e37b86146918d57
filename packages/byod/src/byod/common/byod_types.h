// BYOD value types shared by the client and the panel's service, with their
// JSON and text forms.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vexa {
namespace byod {

using DeviceId = uint64_t;

enum class DeviceType : uint32_t {
  kCamera = 1,
  kMic = 2,
  kUnknown = 255,
};

struct DeviceInfo {
  DeviceId id = 0;
  DeviceType type = DeviceType::kUnknown;
  std::string name;
  bool isDefault = false;
  bool inUse = false;

  // What look-ups return when no device has the id.
  static DeviceInfo NotFound();
};

bool operator==(const DeviceInfo& a, const DeviceInfo& b);
bool operator!=(const DeviceInfo& a, const DeviceInfo& b);

struct Resolution {
  int32_t width = 0;
  int32_t height = 0;
};

bool operator==(const Resolution& a, const Resolution& b);
bool operator!=(const Resolution& a, const Resolution& b);

enum class PixelFormat : int32_t {
  kI444 = 0,
  kI422 = 1,
  kI420 = 2,
  kYV24 = 3,
  kYV16 = 4,
  kYV12 = 5,
  kNV24 = 6,
  kNV16 = 7,
  kNV12 = 8,
  kNV42 = 9,
  kNV61 = 10,
  kNV21 = 11,
  kAYUV = 12,
  kYUYV = 13,
  kRGB24 = 14,
  kARGB32 = 15,
  kUnknown = 16,
};

// Names of the pixel formats; filled before main and never changed.
extern const std::map<PixelFormat, std::string> kPixelFormatString;

struct CameraCapability {
  Resolution resolution;
  int32_t maxFps = 0;
  std::string codec;  // lower case
  PixelFormat pixelFormat = PixelFormat::kUnknown;
};

struct PcmFormat {
  uint32_t sampleRate = 0;
  uint32_t channels = 0;
  uint32_t samplesPerPacket = 0;
  uint32_t bitDepth = 0;
};

enum class AudioCodec : uint32_t {
  kOpus = 0,
  kPcm = 1,
  kUnknown = 255,
};

enum class ErrorCode : int32_t {
  kSuccess = 0,
  kNoSessionFound = -9000,
  kReject = -9001,
  kBusy = -9002,
  kUnknowDeviceId = -9003,
  kSourceStartFailed = -9004,
  kInitFailed = -9005,
  kSimilarTypeInUse = -9006,
  kSourcesError = -9007,
  kCreateSourceFailed = -9008,
  kProtocolParsingError = -9009,
  kCreateDataPipeFailed = -9010,
  kDisableRequest = -9011,
  kClosed = -9012,
  kDeviceRemoved = -9013,
  kUnknow = -9255,
};

enum class MessageId : uint32_t {
  kQueryDeviceList = 1,
  kRequestStart = 2,
  kRequestKeyFrame = 3,
  kResponseDeviceList = 100,
  kResponseStart = 101,
  kStop = 200,
  kOnError = 201,
  kDeviceListChanged = 202,
  kNotifyBufferSize = 203,
  kFrameRateFeedback = 204,
};

// One whole received frame; moving it moves the pointer, never the bytes.
struct Frame {
  std::shared_ptr<std::vector<uint8_t>> data;
  uint64_t timestamp = 0;  // milliseconds
};

// JSON forms. Readers raise the JSON library's out_of_range for a missing key
// and its type_error for a value of the wrong type.
void to_json(nlohmann::json& j, const DeviceInfo& value);
void to_json(nlohmann::json& j, const CameraCapability& value);
void to_json(nlohmann::json& j, const Resolution& value);
void from_json(const nlohmann::json& j, DeviceInfo& value);
void from_json(const nlohmann::json& j, CameraCapability& value);
void from_json(const nlohmann::json& j, PcmFormat& value);

std::string ToString(DeviceType value);
std::string ToString(ErrorCode value);
std::string ToString(AudioCodec value);
std::string ToString(PixelFormat value);
std::string ToString(MessageId value);
// Compact JSON for logs; raises the JSON library's type_error for a string
// that is not valid UTF-8.
std::string ToString(const DeviceInfo& value);
std::string ToString(const CameraCapability& value);

// Case-sensitive; Unknown for a name not in kPixelFormatString.
PixelFormat PixelFormatFromString(const std::string& name);

// The capabilities whose codec is one of codecs, in input order.
std::vector<CameraCapability> Filter(std::vector<CameraCapability> capabilities, std::vector<std::string> codecs);
// Ordered by the position of their resolution in preferred; unlisted ones
// last. Not stable.
std::vector<CameraCapability> Sort(std::vector<CameraCapability> capabilities, std::vector<Resolution> preferred);

}  // namespace byod
}  // namespace vexa
