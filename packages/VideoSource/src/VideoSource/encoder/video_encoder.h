// An encoder back end: takes pixmaps and hands encoded samples to its output
// callback. Made by its builder for one capability and one encode option.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VideoSource/capability.h"
#include "VideoSource/pixmap/pixmap.h"
#include "VideoSource/sample/sample.h"
#include "VideoSource/video_option.h"

namespace videosource {

class MacosResource;

class IVideoEncoder {
 public:
  using Output = std::function<void(std::shared_ptr<ISample>)>;

  class IBuilder {
   public:
    virtual ~IBuilder() = default;
    virtual std::string GetName() const = 0;
    // Negative keeps the builder out.
    virtual int GetPriority(const EncodeOption& option) const = 0;
    virtual std::vector<video_common::Capability> GetCapabilities() const = 0;
    // A started encoder for exactly that capability, or null.
    virtual std::unique_ptr<IVideoEncoder> Build(std::shared_ptr<MacosResource> resource,
                                                 const video_common::Capability& capability,
                                                 const EncodeOption& option) = 0;
  };

  virtual ~IVideoEncoder() = default;
  virtual void SetOutput(Output output) = 0;
  virtual std::string GetName() const = 0;
  // False: the encoder failed and is to be discarded.
  virtual bool Encode(std::shared_ptr<IPixmap> pixmap, bool key_frame) = 0;
};

}  // namespace videosource
