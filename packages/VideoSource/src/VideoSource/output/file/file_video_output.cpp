#include "VideoSource/output/file/file_video_output.h"

#include <ctime>

#include "kvlog/log.h"
#include "kvlog/log_fmt.h"

namespace videosource {

std::string FileVideoOutput::ExtensionOf(const video_common::Capability& capability) {
  if (capability.codec == video_common::kFourCCVP90) return "ivf";
  if (capability.codec == video_common::kFourCCH265) return "h265";
  if (capability.codec == video_common::kFourCCH264) return "h264";
  if (capability.codec == video_common::kFourCCRAW0) {
    if (capability.pixfmt == video_common::kFourCCBGRA) return "rgb";
    if (capability.pixfmt == video_common::kFourCCNV12) return "yuv";
  }
  return "dat";
}

std::string FileVideoOutput::GenerateFilename(const ISample& sample, std::chrono::system_clock::time_point now) {
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32] = {0};
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const video_common::Resolution resolution = sample.GetResolution();
  return fmt::format("./videosource_{}_{}x{}.{}", stamp, resolution.width, resolution.height,
                     ExtensionOf(sample.GetCapability()));
}

bool FileVideoOutput::Feed(const ISample& sample) {
  if (!file_.is_open()) {
    const std::string name = GenerateFilename(sample);
    KVLOGI("VIDEO_SOURCE", "Write encoded data to file, filename = {}", name);
    file_.open(name, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file_.is_open()) {
      file_.clear();
      return true;
    }
  }
  file_.write(reinterpret_cast<const char*>(sample.GetData()), static_cast<std::streamsize>(sample.GetSize()));
  file_.flush();
  return true;
}

}  // namespace videosource
