// A video output that any program on this computer can open as a camera:
// the first V4L2 device of the v4l2loopback module (loaded by the user, never
// by the program). Pictures are written as planar YUV 4:2:0 ("YU12"); the
// device's format follows the picture's size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class V4l2LoopbackOutput {
 public:
  // The first "/dev/video*" under `device_folder` whose driver is
  // v4l2loopback, open for writing; null when there is none, with the
  // reason in *why.
  static std::unique_ptr<V4l2LoopbackOutput> Open(std::string* why, const std::string& device_folder = "/dev");
  ~V4l2LoopbackOutput();
  V4l2LoopbackOutput(const V4l2LoopbackOutput&) = delete;
  V4l2LoopbackOutput& operator=(const V4l2LoopbackOutput&) = delete;

  const std::string& path() const { return path_; }
  // One I420 picture of an even size; false when the device refuses it.
  bool WriteI420(const uint8_t* y, int y_stride, const uint8_t* u, int u_stride, const uint8_t* v, int v_stride,
                 int width, int height);

 private:
  V4l2LoopbackOutput(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  bool SetFormat(int width, int height);

  int fd_ = -1;
  std::string path_;
  int width_ = 0;
  int height_ = 0;
  std::string frame_;
};

}  // namespace platform
