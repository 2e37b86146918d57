#include "VideoSource/sample/coremedia/core_media_sample.h"

#include "kvlog/log_fmt.h"
#include "platform/video/sample_buffer.h"

namespace videosource {

namespace {

constexpr int32_t kInvalidFormatDescription = -12715;
// A length prefix or unit running past the end of the data.
constexpr int32_t kBadLength = -12704;

constexpr uint8_t kStartCode[4] = {0, 0, 0, 1};

}  // namespace

CoreMediaSample::CoreMediaSample(const platform::SampleBuffer& sample) {
  bool not_sync = false;
  int32_t status = sample.NotSync(&not_sync);
  if (status != platform::kSampleBufferSuccess) {
    // Without the attachment the frame cannot be told a key frame.
    KVLOGI("VIDEO_SOURCE", "Error({}) when {}", status, "CMSampleBufferGetSampleAttachmentsArray(sample, true)");
    not_sync = true;
  }
  idr_ = !not_sync;
  if (idr_) AppendParameterSet(sample);
  AppendVideoData(sample);
}

void CoreMediaSample::AppendAnnexBNalu(const uint8_t* data, size_t size) {
  const size_t n = static_cast<size_t>(nalu_header_length_);
  bytes_.reserve(bytes_.size() + n + size);
  bytes_.insert(bytes_.end(), kStartCode + 4 - n, kStartCode + 4);
  if (size > 0) bytes_.insert(bytes_.end(), data, data + size);
}

void CoreMediaSample::AppendParameterSet(const platform::SampleBuffer& sample) {
  const platform::VideoFormatDescription* format = nullptr;
  int32_t status = sample.FormatDescription(&format);
  if (status != platform::kSampleBufferSuccess) {
    KVLOGI("VIDEO_SOURCE", "Error({}) when {}", status, "CMSampleBufferGetFormatDescription(sample)");
    return;
  }
  const uint32_t subtype = format->media_subtype;
  const char* count_call = nullptr;
  const char* set_call = nullptr;
  if (subtype == platform::kMediaSubTypeH264) {
    count_call =
        "CMVideoFormatDescriptionGetH264ParameterSetAtIndex( format, 0, nullptr, nullptr, &parameter_set_count, "
        "&nalu_header_lenght_)";
    set_call = "CMVideoFormatDescriptionGetH264ParameterSetAtIndex( format, i, &data, &size, nullptr, nullptr)";
  } else if (subtype == platform::kMediaSubTypeHEVC) {
    count_call =
        "CMVideoFormatDescriptionGetHEVCParameterSetAtIndex( format, 0, nullptr, nullptr, &parameter_set_count, "
        "&nalu_header_lenght_)";
    set_call = "CMVideoFormatDescriptionGetHEVCParameterSetAtIndex( format, i, &data, &size, nullptr, nullptr)";
  } else {
    KVLOGI("VIDEO_SOURCE", "Error({}) when {}", kInvalidFormatDescription,
           "kCMFormatDescriptionBridgeError_InvalidFormatDescription");
    return;
  }

  size_t count = 0;
  int nal_length = 0;
  status = sample.ParameterSetAtIndex(subtype, 0, nullptr, nullptr, &count, &nal_length);
  if (status == platform::kSampleBufferSuccess && (nal_length < 1 || nal_length > 4)) {
    // A start code has at most four bytes, and so has a length prefix.
    status = platform::kFormatDescriptionInvalidParameter;
  }
  if (status != platform::kSampleBufferSuccess) {
    KVLOGI("VIDEO_SOURCE", "Error({}) when {}", status, count_call);
    return;
  }
  nalu_header_length_ = nal_length;

  for (size_t i = 0; i < count; ++i) {
    const uint8_t* data = nullptr;
    size_t size = 0;
    status = sample.ParameterSetAtIndex(subtype, i, &data, &size, nullptr, nullptr);
    if (status != platform::kSampleBufferSuccess) {
      KVLOGI("VIDEO_SOURCE", "Error({}) when {}", status, set_call);
      return;
    }
    AppendAnnexBNalu(data, size);
  }
}

void CoreMediaSample::AppendVideoData(const platform::SampleBuffer& sample) {
  const uint8_t* data = nullptr;
  size_t size = 0;
  int32_t status = sample.DataPointer(&data, &size);
  if (status != platform::kSampleBufferSuccess) {
    KVLOGI("VIDEO_SOURCE", "Error({}) when {}", status,
           "CMBlockBufferGetDataPointer(CMSampleBufferGetDataBuffer(sample), 0, NULL, &size, &data)");
    return;
  }
  const size_t prefix = static_cast<size_t>(nalu_header_length_);
  size_t offset = 0;
  while (offset < size) {
    if (size - offset < prefix) {
      KVLOGI("VIDEO_SOURCE", "Error({}) when {}", kBadLength,
             fmt::format("reading a {}-byte NAL unit length at offset {} of {}", prefix, offset, size));
      return;
    }
    uint32_t length = 0;
    for (size_t k = 0; k < prefix; ++k) length = (length << 8) | data[offset + k];
    if (length > size - offset - prefix) {
      KVLOGI("VIDEO_SOURCE", "Error({}) when {}", kBadLength,
             fmt::format("reading a {}-byte NAL unit at offset {} of {}", length, offset + prefix, size));
      return;
    }
    AppendAnnexBNalu(data + offset + prefix, length);
    offset += prefix + length;
  }
}

}  // namespace videosource
