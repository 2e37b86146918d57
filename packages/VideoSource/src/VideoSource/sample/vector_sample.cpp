#include "VideoSource/sample/vector_sample.h"

#include <cstring>

#include "VideoSource/resource/macos/macos_resource.h"

namespace videosource {

VectorSample::VectorSample(std::shared_ptr<MacosResource> resource, size_t size, const uint8_t* data)
    : resource_(std::move(resource)), size_(static_cast<uint32_t>(size)) {
  bytes_ = resource_ ? resource_->ObtainVector(size) : std::make_shared<std::vector<uint8_t>>(size);
  if (data != nullptr && size > 0) std::memcpy(bytes_->data(), data, size);
}

VectorSample::VectorSample(std::shared_ptr<MacosResource> resource, const std::vector<uint8_t>& bytes)
    : VectorSample(std::move(resource), bytes.size(), bytes.data()) {}

}  // namespace videosource
