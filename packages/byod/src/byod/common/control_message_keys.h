// Key names of the BYOD init info, set-up text and control-message contents.
#pragma once

namespace vexa {
namespace byod {
namespace keys {

// Init info
inline constexpr char kVersionName[] = "versionName";
inline constexpr char kVersionNameValue[] = "R.2.13.5-c0341c";

// Set-up text
inline constexpr char kMessagePipeId[] = "messagePipeId";
inline constexpr char kSupportedAudioCodecs[] = "supportedAudioCodecs";
inline constexpr char kNtpServerIpList[] = "ntpServerIpList";
inline constexpr char kNtpServerPort[] = "ntpServerPort";
inline constexpr char kDataPort[] = "dataPort";
inline constexpr char kDataPid[] = "dataPid";
inline constexpr char kMicDataPort[] = "micDataPort";
inline constexpr char kMicDataPid[] = "micDataPid";

// Control-message contents
inline constexpr char kDeviceSessionMessagePipeId[] = "deviceSessionMessagePipeId";
inline constexpr char kDeviceId[] = "deviceId";
inline constexpr char kRequestCapability[] = "requestCapability";
inline constexpr char kRequestCodec[] = "requestCodec";
inline constexpr char kDeviceList[] = "deviceList";
inline constexpr char kDevicesCapabilities[] = "devicesCapabilities";
inline constexpr char kId[] = "id";
inline constexpr char kCapabilities[] = "capabilities";
inline constexpr char kResultType[] = "resultType";
inline constexpr char kDeviceSessionSeq[] = "deviceSessionSeq";
inline constexpr char kPcmFormat[] = "pcmFormat";
inline constexpr char kCodec[] = "codec";
inline constexpr char kErrorCode[] = "errorCode";
inline constexpr char kBufferCount[] = "bufferCount";
inline constexpr char kFrameRate[] = "frameRate";

}  // namespace keys
}  // namespace byod
}  // namespace vexa
