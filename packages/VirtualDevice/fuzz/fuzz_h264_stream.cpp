// Bytes cut into buffers (each behind a 2-byte big-endian length) fed to the
// H.264 stream parser with a recording delegate; the SPS reader on the whole
// input.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/video/h264_format.h"
#include "virtual_device/virtual_video_device/virtual_camera_device/mac/common/dal_stream_services.h"

namespace {

struct Recorder : virtual_device::DALStreamIServicesDelegate {
  size_t formats = 0;
  size_t bytes = 0;
  size_t requests = 0;
  void StreamDidUpdateFormatDescription(platform::VideoFormatDescriptionRef d) override {
    formats += d ? 1 : 0;
    if (d) platform::VideoFormatDescriptionText(*d);
  }
  void StreamDidHandleBuffer(const std::shared_ptr<platform::BlockBuffer>& b, uint64_t length, bool,
                             virtual_device::VideoTimePoint) override {
    if (length != b->DataLength()) __builtin_trap();
    // Every length prefix stays inside the buffer.
    const uint8_t* p = b->DataPointer();
    for (size_t off = 0; off < length;) {
      if (length - off < 4) __builtin_trap();
      const size_t n = size_t{p[off]} << 24 | size_t{p[off + 1]} << 16 | size_t{p[off + 2]} << 8 | p[off + 3];
      if (n == 0 || n > length - off - 4) __builtin_trap();
      off += 4 + n;
    }
    bytes += length;
  }
  void StreamDidNeedRequestKeyframe() override { ++requests; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::H264SpsInfo info;
  platform::ReadH264Sps(data, size, &info);
  platform::CheckH264Pps(data, size);

  auto parser = std::make_shared<virtual_device::DALH264StreamServices>();
  auto recorder = std::make_shared<Recorder>();
  parser->SetDelegate(recorder);
  int64_t t = 0;
  while (size >= 2) {
    size_t n = size_t{data[0]} << 8 | data[1];
    data += 2;
    size -= 2;
    if (n > size) n = size;
    // A copy of exactly n bytes, so a read past the buffer is caught.
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[n == 0 ? 1 : n]);
    for (size_t i = 0; i < n; ++i) buffer[i] = data[i];
    parser->EnqueueStreamData(buffer.get(), static_cast<uint32_t>(n),
                              virtual_device::VideoTimePoint(std::chrono::nanoseconds(t++)));
    data += n;
    size -= n;
  }
  return 0;
}
