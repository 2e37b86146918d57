// Hardware H.264 through a compression session: NV12 pixel buffers go to the
// session as they are, BGRA ones are converted to NV12 first. The session
// calls back on its own thread with each compressed frame, which becomes an
// Annex B CoreMediaSample (parameter sets in front of key frames).
#pragma once

#include <cstdint>
#include <memory>

#include "VideoSource/encoder/video_encoder.h"

namespace platform {
class SampleBuffer;
class VideoCompressionSession;
}  // namespace platform

namespace videosource {

class CVPixelPixmap;
template <class T>
class Processor;

class VideoToolboxEncoder : public IVideoEncoder {
 public:
  class Builder : public IVideoEncoder::IBuilder {
   public:
    std::string GetName() const override { return "VideoToolbox"; }
    int GetPriority(const EncodeOption&) const override { return 90; }
    std::vector<video_common::Capability> GetCapabilities() const override;
    // Null when Init fails.
    std::unique_ptr<IVideoEncoder> Build(std::shared_ptr<MacosResource> resource,
                                         const video_common::Capability& capability,
                                         const EncodeOption& option) override;
  };

  explicit VideoToolboxEncoder(std::shared_ptr<MacosResource> resource);
  // Completes the pending frames, then invalidates the session.
  ~VideoToolboxEncoder() override;

  // Throws std::out_of_range for a codec other than H264 and H265.
  bool Init(const video_common::Capability& capability, const EncodeOption& option);
  void SetOutput(Output output) override { output_ = std::move(output); }
  std::string GetName() const override { return "VideoToolbox"; }
  bool Encode(std::shared_ptr<IPixmap> pixmap, bool key_frame) override;

  // The option after Init: max_resolution is the session size, max_bitrate
  // the one in force.
  const EncodeOption& GetOption() const { return option_; }
  // kbit/s, held in 32 bits: options allow rates past 65535.
  uint32_t GetAverageBitrate() const { return average_bitrate_; }

  // Rounds to a multiple of 16 (width) and 4 (height), halves upwards.
  static video_common::Resolution SessionSize(video_common::Resolution resolution);

  static void VTCompressionOutputCallback(void* output_ref, void* frame_ref, int32_t status, uint32_t info_flags,
                                          platform::SampleBuffer* sample);

 private:
  std::shared_ptr<MacosResource> resource_;
  EncodeOption option_;
  video_common::Capability capability_;
  Output output_;
  std::unique_ptr<platform::VideoCompressionSession> session_;
  Timestamp first_timestamp_{};
  std::unique_ptr<Processor<CVPixelPixmap>> processor_;
  uint32_t average_bitrate_ = 0;
};

}  // namespace videosource
