#include "orrin/utils/videotoolbox/VTCompressUtils.h"

#include <memory>

#include "kvlog/log_fmt.h"
#include "orrin/log_tag.h"
#include "orrin/utils/permission/system_info.h"
#include "platform/video/compression_session.h"

extern "C" void VTCompressCreateAndDestory() {
  using platform::VideoCompressionSession;
  if (!kvs::utils::ProcessInfo::Available("12.1")) return;
  KVLOGI(kvs::kLogTag, "create lowLatency vt comporess start");
  platform::EncoderSpecification spec;
  spec.enable_hardware_accelerated_encoder = true;
  spec.enable_low_latency_rate_control = true;
  KVLOGI(kvs::kLogTag, "create lowLatency vt comporess session");
  constexpr int32_t kWidth = 1920;
  constexpr int32_t kHeight = 1080;
  std::unique_ptr<VideoCompressionSession> session;
  int32_t status = VideoCompressionSession::Create(kWidth, kHeight, platform::kVideoCodecTypeH264, spec, nullptr,
                                                   nullptr, nullptr, &session);
  if (status != platform::kCompressionSuccess) {
    KVLOGE(kvs::kLogTag, "Error when create compression session: code = {}", status);
    KVLOGI(kvs::kLogTag, "recreate vt comporess session");
    spec.enable_low_latency_rate_control.reset();
    status = VideoCompressionSession::Create(kWidth, kHeight, platform::kVideoCodecTypeH264, spec, nullptr, nullptr,
                                             nullptr, &session);
    if (status != platform::kCompressionSuccess) {
      KVLOGE(kvs::kLogTag, "Error when recreate compression session: code = {}", status);
      return;
    }
  }
  KVLOGI(kvs::kLogTag, "create vt comporess success");
  session->PrepareToEncodeFrames();
  session->CompleteFrames();
  session->Invalidate();
  session.reset();
  KVLOGI(kvs::kLogTag, "destory lowLatency vt comporess");
}
