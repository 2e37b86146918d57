#include "virtual_device/virtual_video_device/virtual_camera_device/mac/common/dal_stream_services.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "kvlog/log_fmt.h"
#include "virtual_device/log_tag.h"

namespace virtual_device {

std::atomic<int32_t> ppsCount{0};

namespace {

// Word-at-a-time scan; only positions p with p + 3 < end are reported.
const uint8_t* FindStartCodeInternal(const uint8_t* p, const uint8_t* end) {
  if (end - p < 4) return end;
  const uint8_t* aligned = p + 4 - (reinterpret_cast<uintptr_t>(p) & 3);
  for (end -= 3; p < aligned && p < end; ++p) {
    if (p[0] == 0 && p[1] == 0 && p[2] == 1) return p;
  }
  for (end -= 3; p < end; p += 4) {
    uint32_t x;
    std::memcpy(&x, p, sizeof(x));
    if (((x - 0x01010101u) & ~x & 0x80808080u) != 0) {
      if (p[1] == 0) {
        if (p[0] == 0 && p[2] == 1) return p;
        if (p[2] == 0 && p[3] == 1) return p + 1;
      }
      if (p[3] == 0) {
        if (p[2] == 0 && p[4] == 1) return p + 2;
        if (p[4] == 0 && p[5] == 1) return p + 3;
      }
    }
  }
  for (end += 3; p < end; ++p) {
    if (p[0] == 0 && p[1] == 0 && p[2] == 1) return p;
  }
  return end + 3;
}

int32_t ToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max() - 1;
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace

const uint8_t* ff_avc_find_startcode(const uint8_t* from, const uint8_t* end) {
  if (from == nullptr || end <= from) return end;
  const uint8_t* out = FindStartCodeInternal(from, end);
  if (from < out && out < end && out[-1] == 0) --out;
  return out;
}

int getNalType(const uint8_t* p, int* startCodeLength) {
  if (p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 1) {
    if (startCodeLength != nullptr) *startCodeLength = 4;
    return p[4] & 0x1F;
  }
  if (p[0] == 0 && p[1] == 0 && p[2] == 1) {
    if (startCodeLength != nullptr) *startCodeLength = 3;
    return p[3] & 0x1F;
  }
  KVLOGE(kLogTag, "handleNal error");
  return 0;
}

void DALStreamIServices::EnqueueStreamData(const uint8_t*, uint32_t, VideoTimePoint) {
  throw std::logic_error("the method should implement by sub class");
}

void DALH264StreamServices::EnqueueStreamData(const uint8_t* data, uint32_t length, VideoTimePoint timeStamp) {
  if (data == nullptr) return;
  const uint8_t* const end = data + length;
  const uint8_t* pos = data;
  while (pos < end) {
    const uint8_t* sc = ff_avc_find_startcode(pos, end);
    if (sc == end) return;
    int k = 0;
    const int type = getNalType(sc, &k);
    if (k == 0) return;
    const uint8_t* nal = sc + k;
    if (type == 1 || type == 5) {
      if (!_videoFormatDesc) {
        KVLOGI(kLogTag, "need requestKeyFrame");
        if (auto delegate = Delegate()) delegate->StreamDidNeedRequestKeyframe();
        return;
      }
      HandleFrame(nal, static_cast<uint32_t>(end - nal), type == 5, timeStamp);
      return;
    }
    const uint8_t* next = ff_avc_find_startcode(nal, end);
    if (type == 7 || type == 8) {
      if (type == 8) {
        int32_t expected = 300;
        if (ppsCount.compare_exchange_strong(expected, 0)) KVLOGI(kLogTag, "found pps");
        ppsCount.fetch_add(1);
      }
      std::vector<uint8_t>& kept = type == 7 ? _spsData : _ppsData;
      const size_t n = static_cast<size_t>(next - nal);
      if (kept.size() != n || std::memcmp(kept.data(), nal, n) != 0) {
        kept.assign(nal, next);
        UpdateFormatDescriptionIfPossible();
      }
    }
    pos = next;
  }
}

void DALH264StreamServices::HandleFrame(const uint8_t* nal, uint32_t length, bool IDR, VideoTimePoint timeStamp) {
  // Every NAL unit from the first slice on gets its own length prefix.
  std::vector<std::pair<const uint8_t*, size_t>> units;
  const uint8_t* const end = nal + length;
  const uint8_t* p = nal;
  uint64_t total = 0;
  while (p < end) {
    const uint8_t* sc = ff_avc_find_startcode(p, end);
    if (sc > p) {
      units.emplace_back(p, static_cast<size_t>(sc - p));
      total += static_cast<uint64_t>(sc - p) + 4;
    }
    if (sc == end) break;
    int k = 0;
    getNalType(sc, &k);
    if (k == 0) break;
    p = sc + k;
  }
  if (units.empty() || total > std::numeric_limits<uint32_t>::max()) return;
  std::shared_ptr<platform::BlockBuffer> buffer;
  if (platform::BlockBuffer::Create(static_cast<size_t>(total), &buffer) != 0) return;
  uint8_t* out = buffer->DataPointer();
  for (const auto& unit : units) {
    const uint32_t n = static_cast<uint32_t>(unit.second);
    out[0] = static_cast<uint8_t>(n >> 24);
    out[1] = static_cast<uint8_t>(n >> 16);
    out[2] = static_cast<uint8_t>(n >> 8);
    out[3] = static_cast<uint8_t>(n);
    std::memcpy(out + 4, unit.first, n);
    out += 4 + n;
  }
  if (auto delegate = Delegate()) delegate->StreamDidHandleBuffer(buffer, total, IDR, timeStamp);
}

void DALH264StreamServices::UpdateFormatDescriptionIfPossible() {
  _videoFormatDesc.reset();
  if (_spsData.empty() || _ppsData.empty()) return;
  const uint8_t* sets[2] = {_spsData.data(), _ppsData.data()};
  const size_t sizes[2] = {_spsData.size(), _ppsData.size()};
  const int32_t status =
      platform::VideoFormatDescriptionCreateFromH264ParameterSets(2, sets, sizes, 4, &_videoFormatDesc);
  if (status != 0) {
    _videoFormatDesc.reset();
    KVLOGE(kLogTag, "CMVideoFormatDescriptionCreateFromH264ParameterSets error");
  } else {
    KVLOGI(kLogTag, "updateFormatDescriptionIfPossible {}", platform::VideoFormatDescriptionText(*_videoFormatDesc));
  }
  if (auto delegate = Delegate()) delegate->StreamDidUpdateFormatDescription(_videoFormatDesc);
}

CGSize ScreenSizeAdapterTools::ScaleSizeByRatio(CGSize size, CGSize targetSize) {
  int32_t w = 0;
  int32_t h = 0;
  if (size.width > targetSize.width) {
    w = ToInt(std::round(targetSize.width));
    h = size.width != 0 ? ToInt(std::round(w * size.height / size.width)) : 0;
  } else {
    w = ToInt(size.width);
    h = ToInt(size.height);
  }
  if (h > targetSize.height) {
    h = ToInt(std::round(targetSize.height));
    w = size.height != 0 ? ToInt(std::round(h * size.width / size.height)) : 0;
  }
  if ((w & 1) != 0) w += 1;
  if ((h & 1) != 0) h += 1;
  return CGSize{static_cast<double>(w), static_cast<double>(h)};
}

}  // namespace virtual_device
