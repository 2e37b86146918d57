#include "byod/client/mic/mic_session_internal.h"

#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "byod/common/control_message_keys.h"
#include "byod/log_tag.h"
#include "kvlog/log_fmt.h"
#include "platform/json_integer.h"

namespace vexa {
namespace byod {
namespace client {

MicSessionInternal::MicSessionInternal(const DeviceInfo& deviceInfo, std::vector<AudioCodec> supportedCodecs,
                                       SendRequest sendRequest, std::shared_ptr<IDeviceSessionMessagePipe> messagePipe,
                                       DeviceSessionTimings timings)
    : DeviceSessionInternal(deviceInfo, std::move(sendRequest), std::move(messagePipe), std::move(timings)),
      supportedCodecs_(std::move(supportedCodecs)) {}

MicSessionInternal::~MicSessionInternal() { KVLOGI(kLogTag, "destruct {}, device id:[{}]", "~MicSessionInternal", Id()); }

void MicSessionInternal::AppendRequestMessage(nlohmann::json& request) {
  request[keys::kRequestCodec] = static_cast<int>(codec_);
}

bool MicSessionInternal::ParseRequestReplyMessage(const nlohmann::json& reply) {
  try {
    const PcmFormat format = reply.at(keys::kPcmFormat).get<PcmFormat>();
    const int codec = platform::GetJsonInteger<int>(reply.at(keys::kCodec));
    pcmFormat_ = format;
    if (codec != static_cast<int>(codec_)) KVLOGE(kLogTag, "The codec is different");
    return true;
  } catch (const std::exception& e) {
    KVLOGE(kLogTag, "bad message content {}, {}", reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
           e.what());
    return false;
  }
}

void MicSessionInternal::OnRecvData(std::vector<uint8_t>&& data, uint16_t seq, uint64_t timestamp) {
  if (GetState() != DeviceSessionState::kStarted) {
    KVLOGW(kLogTag, "not started\xEF\xBC\x8C" "dropped");
    return;
  }
  if (!CheckSeq(seq)) {
    KVLOGW(kLogTag, "bad packet received, bad seq:{}, expected seq:{}", seq, DeviceSessionSeq());
    return;
  }
  const auto size = static_cast<uint32_t>(data.size());
  auto shared = std::make_shared<std::vector<uint8_t>>(std::move(data));
  bool handled = false;
  dataReceived_(handled, shared, timestamp);
  TickOutputFrameRate(handled, size);
}

}  // namespace client
}  // namespace byod
}  // namespace vexa
