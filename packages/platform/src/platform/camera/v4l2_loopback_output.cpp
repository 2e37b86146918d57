#include "platform/camera/v4l2_loopback_output.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace platform {

namespace {

bool IsLoopback(int fd) {
  v4l2_capability caps{};
  if (ioctl(fd, VIDIOC_QUERYCAP, &caps) != 0) return false;
  const std::string driver(reinterpret_cast<const char*>(caps.driver),
                           strnlen(reinterpret_cast<const char*>(caps.driver), sizeof(caps.driver)));
  const uint32_t kinds = (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
  return driver == "v4l2 loopback" && (kinds & V4L2_CAP_VIDEO_OUTPUT);
}

}  // namespace

std::unique_ptr<V4l2LoopbackOutput> V4l2LoopbackOutput::Open(std::string* why, const std::string& device_folder) {
  std::vector<std::string> candidates;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(device_folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("video", 0) == 0) candidates.push_back(entry.path().string());
  }
  std::sort(candidates.begin(), candidates.end());
  if (candidates.empty()) {
    if (why) *why = "no video device in " + device_folder + " (v4l2loopback is not loaded)";
    return nullptr;
  }
  for (const auto& path : candidates) {
    const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    if (IsLoopback(fd)) return std::unique_ptr<V4l2LoopbackOutput>(new V4l2LoopbackOutput(fd, path));
    close(fd);
  }
  if (why) *why = "no video device of v4l2loopback among " + std::to_string(candidates.size()) + " in " + device_folder;
  return nullptr;
}

V4l2LoopbackOutput::~V4l2LoopbackOutput() {
  if (fd_ >= 0) close(fd_);
}

bool V4l2LoopbackOutput::SetFormat(int width, int height) {
  v4l2_format format{};
  format.type = V4L2_BUF_TYPE_VIDEO_OUTPUT;
  format.fmt.pix.width = static_cast<uint32_t>(width);
  format.fmt.pix.height = static_cast<uint32_t>(height);
  format.fmt.pix.pixelformat = V4L2_PIX_FMT_YUV420;
  format.fmt.pix.field = V4L2_FIELD_NONE;
  format.fmt.pix.bytesperline = static_cast<uint32_t>(width);
  format.fmt.pix.sizeimage = static_cast<uint32_t>(width * height * 3 / 2);
  format.fmt.pix.colorspace = V4L2_COLORSPACE_REC709;
  if (ioctl(fd_, VIDIOC_S_FMT, &format) != 0) return false;
  width_ = width;
  height_ = height;
  return true;
}

bool V4l2LoopbackOutput::WriteI420(const uint8_t* y, int y_stride, const uint8_t* u, int u_stride, const uint8_t* v,
                                   int v_stride, int width, int height) {
  if (!y || !u || !v || width <= 0 || height <= 0 || (width | height) & 1) return false;
  if ((width != width_ || height != height_) && !SetFormat(width, height)) return false;
  const size_t luma = size_t(width) * size_t(height);
  frame_.resize(luma * 3 / 2);
  char* out = frame_.data();
  for (int r = 0; r < height; ++r, out += width) std::memcpy(out, y + size_t(r) * size_t(y_stride), size_t(width));
  for (const auto& [plane, stride] : {std::pair{u, u_stride}, std::pair{v, v_stride}}) {
    for (int r = 0; r < height / 2; ++r, out += width / 2)
      std::memcpy(out, plane + size_t(r) * size_t(stride), size_t(width / 2));
  }
  const ssize_t n = write(fd_, frame_.data(), frame_.size());
  return n == static_cast<ssize_t>(frame_.size()) || (n < 0 && errno == EAGAIN);
}

}  // namespace platform
