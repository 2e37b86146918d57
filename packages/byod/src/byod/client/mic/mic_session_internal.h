// The device session of one panel microphone.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "byod/client/common/device_session_internal.h"

namespace vexa {
namespace byod {
namespace client {

class MicSessionInternal : public DeviceSessionInternal {
 public:
  // Must run on the Core unit of the session's executor.
  MicSessionInternal(const DeviceInfo& deviceInfo, std::vector<AudioCodec> supportedCodecs, SendRequest sendRequest,
                     std::shared_ptr<IDeviceSessionMessagePipe> messagePipe, DeviceSessionTimings timings = {});
  ~MicSessionInternal() override;

  AudioCodec GetCodec() const { return codec_; }
  void SetCodec(AudioCodec codec) { codec_ = codec; }
  PcmFormat GetPcmFormat() const { return pcmFormat_; }
  std::vector<AudioCodec> GetSupportedCodecs() const { return supportedCodecs_; }

  // One audio packet from the pipeline, on Core; handed on at once.
  void OnRecvData(std::vector<uint8_t>&& data, uint16_t seq, uint64_t timestamp);

 protected:
  void AppendRequestMessage(nlohmann::json& request) override;
  bool ParseRequestReplyMessage(const nlohmann::json& reply) override;

 private:
  std::vector<AudioCodec> supportedCodecs_;
  PcmFormat pcmFormat_;
  AudioCodec codec_ = AudioCodec::kOpus;
};

}  // namespace client
}  // namespace byod
}  // namespace vexa
