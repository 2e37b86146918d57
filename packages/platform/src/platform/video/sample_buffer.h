// One encoded video frame as a hardware encoder hands it over: a format
// description (media subtype, parameter sets, NAL length size), a data block
// of length-prefixed NAL units, the not-sync attachment (set on frames that
// are not key frames) and the data-ready flag. Every accessor returns a
// status; tests make any of them fail with SetStatus and count how often the
// format description was read.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace platform {

inline constexpr uint32_t kMediaSubTypeH264 = 0x61766331;  // 'avc1'
inline constexpr uint32_t kMediaSubTypeHEVC = 0x68766331;  // 'hvc1'

inline constexpr int32_t kSampleBufferSuccess = 0;
inline constexpr int32_t kFormatDescriptionInvalidParameter = -12710;
inline constexpr int32_t kSampleBufferNoFormatDescription = -12736;
inline constexpr int32_t kBlockBufferEmpty = -12705;

struct VideoFormatDescription {
  uint32_t media_subtype = 0;
  std::vector<std::vector<uint8_t>> parameter_sets;
  int nal_unit_header_length = 4;
  // Picture size when known (decoder descriptions), else 0.
  int32_t width = 0;
  int32_t height = 0;
};

class SampleBuffer {
 public:
  enum class Accessor {
    kNotSync,
    kFormatDescription,
    kParameterSetCount,  // ParameterSetAtIndex asked for the count
    kParameterSet,       // ParameterSetAtIndex asked for one set (index chooses which, -1 any)
    kDataPointer,
    kDataReady,
  };

  SampleBuffer() = default;
  SampleBuffer(bool has_format, VideoFormatDescription format, std::vector<uint8_t> data, bool not_sync)
      : has_format_(has_format), format_(std::move(format)), data_(std::move(data)), not_sync_(not_sync) {}

  void SetFormat(VideoFormatDescription format) {
    format_ = std::move(format);
    has_format_ = true;
  }
  void SetData(std::vector<uint8_t> data) { data_ = std::move(data); }
  void SetNotSync(bool not_sync) { not_sync_ = not_sync; }
  void SetDataReady(bool ready) { data_ready_ = ready; }
  // A non-zero status makes the accessor fail with it.
  void SetStatus(Accessor accessor, int32_t status, int index = -1);

  int32_t NotSync(bool* not_sync) const;
  int32_t DataIsReady(bool* ready) const;
  int32_t FormatDescription(const VideoFormatDescription** format) const;
  // As the platform's per-codec call: `subtype` names the codec the caller
  // expects; another codec fails. With `data` and `size` it gives set
  // `index`; with `count` and/or `nal_length` it gives those.
  int32_t ParameterSetAtIndex(uint32_t subtype, size_t index, const uint8_t** data, size_t* size, size_t* count,
                              int* nal_length) const;
  int32_t DataPointer(const uint8_t** data, size_t* size) const;

  // Reads of the format description and of its parameter sets.
  int FormatAccesses() const { return format_accesses_.load(std::memory_order_relaxed); }

 private:
  int32_t StatusOf(Accessor accessor, int index = -1) const;

  bool has_format_ = false;
  VideoFormatDescription format_;
  std::vector<uint8_t> data_;
  bool not_sync_ = false;
  bool data_ready_ = true;
  std::map<Accessor, std::pair<int32_t, int>> statuses_;
  mutable std::atomic<int> format_accesses_{0};
};

}  // namespace platform
