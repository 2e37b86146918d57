// Software H.264: every frame is converted into one reused x264 input
// picture of the output size and encoded synchronously by x264 ("ultrafast",
// "zerolatency", one thread, CRF 18 under a VBV cap, no periodic key
// frames). Each call gives one sample of Annex B NAL units.
#pragma once

#include <memory>

#include "VideoSource/encoder/video_encoder.h"

typedef struct x264_t x264_t;

namespace videosource {

class X264Pixmap;
template <class T>
class Processor;

class X264Encoder : public IVideoEncoder {
 public:
  class Builder : public IVideoEncoder::IBuilder {
   public:
    std::string GetName() const override { return "X264"; }
    // 60 with hardware acceleration wanted, else 80.
    int GetPriority(const EncodeOption& option) const override;
    // 1920x1080, or 3840x2160 while VIDEO_SOURCE_FORCE_4K exists.
    std::vector<video_common::Capability> GetCapabilities() const override;
    std::unique_ptr<IVideoEncoder> Build(std::shared_ptr<MacosResource> resource,
                                         const video_common::Capability& capability,
                                         const EncodeOption& option) override;
  };

  explicit X264Encoder(std::shared_ptr<MacosResource> resource);
  ~X264Encoder() override;

  // False (nothing logged) for a pixel format outside the table; false when
  // x264 does not open or no processor takes BGRA to the picture format.
  bool Init(const video_common::Capability& capability, const EncodeOption& option);
  void SetOutput(Output output) override { output_ = std::move(output); }
  std::string GetName() const override { return "X264"; }
  bool Encode(std::shared_ptr<IPixmap> pixmap, bool key_frame) override;

  video_common::Resolution GetOutputSize() const { return output_size_; }
  // The bit rate in kbit/s chosen by Init.
  uint32_t GetBitrate() const { return bitrate_; }
  // The open encoder, for reading its parameters back; null before Init.
  x264_t* GetX264() const { return encoder_.get(); }

 private:
  bool EncodeFrame(std::shared_ptr<IPixmap> pixmap, bool key_frame);

  std::shared_ptr<MacosResource> resource_;
  video_common::Capability capability_;
  Output output_;
  video_common::Resolution output_size_;
  std::shared_ptr<x264_t> encoder_;
  std::shared_ptr<X264Pixmap> picture_;
  std::unique_ptr<Processor<X264Pixmap>> processor_;
  // 32 bits: options allow rates past 65535.
  uint32_t bitrate_ = 0;
};

}  // namespace videosource
