// H.264 Annex-B stream parser: keeps the parameter sets, builds a format
// description when they change and hands each coded picture on as a block
// buffer of NAL units behind 4-byte big-endian lengths. Not locked: one
// feeder at a time; delegate calls run on the feeding thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/video/decompression_session.h"
#include "platform/video/h264_format.h"
#include "virtual_device/video_frame.h"

namespace virtual_device {

// Counts PPS units across all parsers; paces the "found pps" line.
extern std::atomic<int32_t> ppsCount;

// First start code 00 00 01 at p in [from, end) with p + 3 < end; a 00 just
// before it (after from) is reported as the start of a four-byte code. end
// when there is none.
const uint8_t* ff_avc_find_startcode(const uint8_t* from, const uint8_t* end);
// NAL type after the start code at p (four bytes are read); the start code's
// length (3 or 4) goes to *startCodeLength. 0 and a log line otherwise.
int getNalType(const uint8_t* p, int* startCodeLength);

class DALStreamIServicesDelegate {
 public:
  virtual ~DALStreamIServicesDelegate() = default;
  // An empty description after a failed build.
  virtual void StreamDidUpdateFormatDescription(platform::VideoFormatDescriptionRef description) = 0;
  virtual void StreamDidHandleBuffer(const std::shared_ptr<platform::BlockBuffer>& buffer, uint64_t length,
                                     bool isKeyFrame, VideoTimePoint timeStamp) = 0;
  virtual void StreamDidNeedRequestKeyframe() = 0;
};

class DALStreamIServices {
 public:
  virtual ~DALStreamIServices() = default;

  std::shared_ptr<DALStreamIServicesDelegate> Delegate() const { return delegate_.lock(); }
  void SetDelegate(std::weak_ptr<DALStreamIServicesDelegate> delegate) { delegate_ = std::move(delegate); }

  // Throws std::logic_error here; parsers override it.
  virtual void EnqueueStreamData(const uint8_t* data, uint32_t length, VideoTimePoint timeStamp);

 private:
  std::weak_ptr<DALStreamIServicesDelegate> delegate_;
};

class DALH264StreamServices : public DALStreamIServices {
 public:
  void EnqueueStreamData(const uint8_t* data, uint32_t length, VideoTimePoint timeStamp) override;

  // Parsing steps.
  void HandleFrame(const uint8_t* nal, uint32_t length, bool IDR, VideoTimePoint timeStamp);
  void UpdateFormatDescriptionIfPossible();

  const std::vector<uint8_t>& SpsData() const { return _spsData; }
  const std::vector<uint8_t>& PpsData() const { return _ppsData; }
  bool HasFormatDescription() const { return _videoFormatDesc != nullptr; }

 private:
  platform::VideoFormatDescriptionRef _videoFormatDesc;
  std::vector<uint8_t> _spsData;
  std::vector<uint8_t> _ppsData;
  bool _spsSet = false;
  bool _ppsSet = false;
};

struct CGSize {
  double width = 0;
  double height = 0;
};

class ScreenSizeAdapterTools {
 public:
  // The largest size of size's aspect ratio inside targetSize without
  // enlarging, each side rounded up to an even number.
  static CGSize ScaleSizeByRatio(CGSize size, CGSize targetSize);
};

}  // namespace virtual_device
