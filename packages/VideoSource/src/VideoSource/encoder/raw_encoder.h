// Sends frames uncompressed: each frame is converted into a packed host
// picture of the capability's pixel format (NV12 or BGRA) at its own size,
// and its bytes are copied into a sample. Key frames mean nothing here.
#pragma once

#include <memory>

#include "VideoSource/encoder/video_encoder.h"

namespace videosource {

class VectorPixmap;
template <class T>
class Processor;

class RawEncoder : public IVideoEncoder {
 public:
  class Builder : public IVideoEncoder::IBuilder {
   public:
    std::string GetName() const override { return "RAW"; }
    int GetPriority(const EncodeOption&) const override { return 10; }
    std::vector<video_common::Capability> GetCapabilities() const override;
    std::unique_ptr<IVideoEncoder> Build(std::shared_ptr<MacosResource> resource,
                                         const video_common::Capability& capability,
                                         const EncodeOption& option) override;
  };

  explicit RawEncoder(std::shared_ptr<MacosResource> resource);
  ~RawEncoder() override;

  // Always true; the first frame's format chooses the conversion.
  bool Init(const video_common::Capability& capability, const EncodeOption& option);
  void SetOutput(Output output) override { output_ = std::move(output); }
  std::string GetName() const override { return "RAW"; }
  // False when the frame cannot be converted; nothing is output then.
  bool Encode(std::shared_ptr<IPixmap> pixmap, bool key_frame) override;

 private:
  bool EncodeFrame(std::shared_ptr<IPixmap> pixmap, bool key_frame);

  std::shared_ptr<MacosResource> resource_;
  video_common::Capability capability_;
  Output output_;
  std::unique_ptr<Processor<VectorPixmap>> processor_;
};

}  // namespace videosource
