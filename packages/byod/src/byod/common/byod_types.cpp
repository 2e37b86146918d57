#include "byod/common/byod_types.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>

#include <fmt/format.h>
#include "platform/json_integer.h"

namespace vexa {
namespace byod {

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A missing or non-boolean flag reads as false.
bool OptionalFlag(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

const std::map<PixelFormat, std::string> kPixelFormatString = {
    {PixelFormat::kI444, "I444"},   {PixelFormat::kI422, "I422"},   {PixelFormat::kI420, "I420"},
    {PixelFormat::kYV24, "YV24"},   {PixelFormat::kYV16, "YV16"},   {PixelFormat::kYV12, "YV12"},
    {PixelFormat::kNV24, "NV24"},   {PixelFormat::kNV16, "NV16"},   {PixelFormat::kNV12, "NV12"},
    {PixelFormat::kNV42, "NV42"},   {PixelFormat::kNV61, "NV61"},   {PixelFormat::kNV21, "NV21"},
    {PixelFormat::kAYUV, "AYUV"},   {PixelFormat::kYUYV, "YUYV"},   {PixelFormat::kRGB24, "RGB24"},
    {PixelFormat::kARGB32, "ARGB32"}, {PixelFormat::kUnknown, "Unknown"},
};

DeviceInfo DeviceInfo::NotFound() {
  DeviceInfo info;
  info.id = std::numeric_limits<DeviceId>::max();
  info.type = DeviceType::kUnknown;
  return info;
}

bool operator==(const DeviceInfo& a, const DeviceInfo& b) {
  return a.id == b.id && a.type == b.type && a.name == b.name && a.isDefault == b.isDefault && a.inUse == b.inUse;
}
bool operator!=(const DeviceInfo& a, const DeviceInfo& b) { return !(a == b); }

bool operator==(const Resolution& a, const Resolution& b) { return a.width == b.width && a.height == b.height; }
bool operator!=(const Resolution& a, const Resolution& b) { return !(a == b); }

void to_json(nlohmann::json& j, const DeviceInfo& value) {
  j = nlohmann::json::object();
  j["id"] = value.id;
  j["type"] = static_cast<uint32_t>(value.type);
  j["name"] = value.name;
  j["default"] = value.isDefault;
  j["inUse"] = value.inUse;
}

void to_json(nlohmann::json& j, const Resolution& value) {
  j = nlohmann::json::object();
  j["width"] = value.width;
  j["height"] = value.height;
}

void to_json(nlohmann::json& j, const CameraCapability& value) {
  j = nlohmann::json::object();
  j["resolution"] = value.resolution;
  j["maxFps"] = value.maxFps;
  j["codec"] = Lower(value.codec);
  j["pixelFormat"] = ToString(value.pixelFormat);
}

void from_json(const nlohmann::json& j, DeviceInfo& value) {
  value.id = platform::GetJsonInteger<uint64_t>(j.at("id"));
  value.type = static_cast<DeviceType>(platform::GetJsonInteger<uint32_t>(j.at("type")));
  value.name = j.at("name").get<std::string>();
  value.isDefault = OptionalFlag(j, "default");
  value.inUse = OptionalFlag(j, "inUse");
}

void from_json(const nlohmann::json& j, CameraCapability& value) {
  const auto& resolution = j.at("resolution");
  value.resolution.width = platform::GetJsonInteger<int32_t>(resolution.at("width"));
  value.resolution.height = platform::GetJsonInteger<int32_t>(resolution.at("height"));
  value.maxFps = platform::GetJsonInteger<int32_t>(j.at("maxFps"));
  value.codec = Lower(j.at("codec").get<std::string>());
  value.pixelFormat = PixelFormatFromString(j.at("pixelFormat").get<std::string>());
}

void from_json(const nlohmann::json& j, PcmFormat& value) {
  value.sampleRate = platform::GetJsonInteger<uint32_t>(j.at("sampleRate"));
  value.channels = platform::GetJsonInteger<uint32_t>(j.at("channels"));
  value.samplesPerPacket = platform::GetJsonInteger<uint32_t>(j.at("samplesPerPacket"));
  value.bitDepth = platform::GetJsonInteger<uint32_t>(j.at("bitDepth"));
}

std::string ToString(DeviceType value) {
  switch (value) {
    case DeviceType::kCamera: return "Camera";
    case DeviceType::kMic: return "Mic";
    case DeviceType::kUnknown: return "Unknow";
  }
  return "";
}

std::string ToString(ErrorCode value) {
  switch (value) {
    case ErrorCode::kSuccess: return "Success";
    case ErrorCode::kNoSessionFound: return "NoSessionFound";
    case ErrorCode::kReject: return "Reject";
    case ErrorCode::kBusy: return "Busy";
    case ErrorCode::kUnknowDeviceId: return "UnknowDeviceId";
    case ErrorCode::kSourceStartFailed: return "SourceStartFailed";
    case ErrorCode::kInitFailed: return "InitFailed";
    case ErrorCode::kSimilarTypeInUse: return "SimilarTypeInUse";
    case ErrorCode::kSourcesError: return "SourcesError";
    case ErrorCode::kCreateSourceFailed: return "CreateSourceFailed";
    case ErrorCode::kProtocolParsingError: return "ProtocolParsingError";
    case ErrorCode::kCreateDataPipeFailed: return "CreateDataPipeFailed";
    case ErrorCode::kDisableRequest: return "DisableRequest";
    case ErrorCode::kClosed: return "Closed";
    case ErrorCode::kDeviceRemoved: return "DeviceRemoved";
    case ErrorCode::kUnknow: return "Unknow";
  }
  return fmt::format("Undefined({})", static_cast<int32_t>(value));
}

std::string ToString(AudioCodec value) {
  switch (value) {
    case AudioCodec::kOpus: return "opus";
    case AudioCodec::kPcm: return "pcm";
    case AudioCodec::kUnknown: return "unknown";
  }
  return "";
}

std::string ToString(PixelFormat value) {
  auto it = kPixelFormatString.find(value);
  return it == kPixelFormatString.end() ? "Unknown" : it->second;
}

std::string ToString(MessageId value) {
  switch (value) {
    case MessageId::kQueryDeviceList: return "[BYOD]QueryDeviceList";
    case MessageId::kRequestStart: return "[BYOD]RequestStart";
    case MessageId::kRequestKeyFrame: return "[BYOD]RequestKeyFrame";
    case MessageId::kResponseDeviceList: return "[BYOD]ReponseDeviceList";
    case MessageId::kResponseStart: return "[BYOD]ReponseStart";
    case MessageId::kStop: return "[BYOD]Stop";
    case MessageId::kOnError: return "[BYOD]OnError";
    case MessageId::kDeviceListChanged: return "[BYOD]DeviceListChanged";
    case MessageId::kNotifyBufferSize: return "[BYOD]NotifyBufferSize";
    case MessageId::kFrameRateFeedback: return "[BYOD]FrameRateFeedback";
  }
  return "[BYOD]Unknown";
}

std::string ToString(const DeviceInfo& value) { return nlohmann::json(value).dump(); }

std::string ToString(const CameraCapability& value) { return nlohmann::json(value).dump(); }

PixelFormat PixelFormatFromString(const std::string& name) {
  for (const auto& [format, text] : kPixelFormatString) {
    if (text == name) return format;
  }
  return PixelFormat::kUnknown;
}

std::vector<CameraCapability> Filter(std::vector<CameraCapability> capabilities, std::vector<std::string> codecs) {
  std::vector<CameraCapability> kept;
  for (auto& capability : capabilities) {
    if (std::find(codecs.begin(), codecs.end(), capability.codec) != codecs.end()) kept.push_back(capability);
  }
  return kept;
}

std::vector<CameraCapability> Sort(std::vector<CameraCapability> capabilities, std::vector<Resolution> preferred) {
  auto rank = [&preferred](const CameraCapability& c) {
    return std::find(preferred.begin(), preferred.end(), c.resolution) - preferred.begin();
  };
  std::sort(capabilities.begin(), capabilities.end(),
            [&rank](const CameraCapability& a, const CameraCapability& b) { return rank(a) < rank(b); });
  return capabilities;
}

}  // namespace byod
}  // namespace vexa
