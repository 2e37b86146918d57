// Saves a record's logs as one zip archive at a chosen path.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "bugreport/data/report_info.h"

namespace bugreport {

// Free-space figures of the volume holding a folder.
struct VolumeQuery {
  std::function<uint64_t(const std::string&)> space;  // bytes available
  std::function<double(const std::string&)> usage;    // percent in use
};

// The system's figures (statfs).
VolumeQuery SystemVolumeQuery();

// 0, or -1204 zip failed, -1210 empty save path, -1211 save folder missing,
// -1212 not enough space.
int CaptureLog(const std::shared_ptr<ReportInfo>& info, const std::string& save_path);
int CaptureLog(const std::shared_ptr<ReportInfo>& info, const std::string& save_path, const VolumeQuery& volume);

}  // namespace bugreport
