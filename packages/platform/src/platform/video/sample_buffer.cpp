#include "platform/video/sample_buffer.h"

namespace platform {

void SampleBuffer::SetStatus(Accessor accessor, int32_t status, int index) {
  if (status == kSampleBufferSuccess) {
    statuses_.erase(accessor);
  } else {
    statuses_[accessor] = {status, index};
  }
}

int32_t SampleBuffer::StatusOf(Accessor accessor, int index) const {
  auto it = statuses_.find(accessor);
  if (it == statuses_.end()) return kSampleBufferSuccess;
  if (it->second.second >= 0 && it->second.second != index) return kSampleBufferSuccess;
  return it->second.first;
}

int32_t SampleBuffer::NotSync(bool* not_sync) const {
  if (int32_t s = StatusOf(Accessor::kNotSync)) return s;
  if (not_sync != nullptr) *not_sync = not_sync_;
  return kSampleBufferSuccess;
}

int32_t SampleBuffer::DataIsReady(bool* ready) const {
  if (int32_t s = StatusOf(Accessor::kDataReady)) return s;
  if (ready != nullptr) *ready = data_ready_;
  return kSampleBufferSuccess;
}

int32_t SampleBuffer::FormatDescription(const VideoFormatDescription** format) const {
  format_accesses_.fetch_add(1, std::memory_order_relaxed);
  if (format != nullptr) *format = nullptr;
  if (int32_t s = StatusOf(Accessor::kFormatDescription)) return s;
  if (!has_format_) return kSampleBufferNoFormatDescription;
  if (format != nullptr) *format = &format_;
  return kSampleBufferSuccess;
}

int32_t SampleBuffer::ParameterSetAtIndex(uint32_t subtype, size_t index, const uint8_t** data, size_t* size,
                                          size_t* count, int* nal_length) const {
  format_accesses_.fetch_add(1, std::memory_order_relaxed);
  if (!has_format_) return kSampleBufferNoFormatDescription;
  if (subtype != format_.media_subtype) return kFormatDescriptionInvalidParameter;
  if (count != nullptr || nal_length != nullptr) {
    if (int32_t s = StatusOf(Accessor::kParameterSetCount)) return s;
  }
  if (data != nullptr || size != nullptr) {
    if (int32_t s = StatusOf(Accessor::kParameterSet, static_cast<int>(index))) return s;
    if (index >= format_.parameter_sets.size()) return kFormatDescriptionInvalidParameter;
    if (data != nullptr) *data = format_.parameter_sets[index].data();
    if (size != nullptr) *size = format_.parameter_sets[index].size();
  }
  if (count != nullptr) *count = format_.parameter_sets.size();
  if (nal_length != nullptr) *nal_length = format_.nal_unit_header_length;
  return kSampleBufferSuccess;
}

int32_t SampleBuffer::DataPointer(const uint8_t** data, size_t* size) const {
  if (int32_t s = StatusOf(Accessor::kDataPointer)) return s;
  if (data_.empty()) return kBlockBufferEmpty;
  if (data != nullptr) *data = data_.data();
  if (size != nullptr) *size = data_.size();
  return kSampleBufferSuccess;
}

}  // namespace platform
