// Appends every sample's bytes, as they are, to one file in the working
// directory, named after the first sample: videosource_<local time>_WxH.<ext>.
#pragma once

#include <chrono>
#include <fstream>
#include <string>

#include "VideoSource/output/video_output.h"

namespace videosource {

class FileVideoOutput : public IVideoOutput {
 public:
  // Always true: a file that cannot be opened loses the sample, and the next
  // one tries again.
  bool Feed(const ISample& sample) override;

  // "./videosource_%Y%m%d-%H%M%S_WxH.ext" for that sample at that moment.
  static std::string GenerateFilename(const ISample& sample,
                                      std::chrono::system_clock::time_point now = std::chrono::system_clock::now());
  static std::string ExtensionOf(const video_common::Capability& capability);

 private:
  std::ofstream file_;
};

}  // namespace videosource
