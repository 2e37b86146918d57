// What a mirror-video session drives to carry one sub-session's video from
// the source to the receiver.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "mirror_video/data/video_source.h"
#include "vexa/context/context.h"

namespace vexa {
namespace video {

class ISourcePipeline {
 public:
  virtual ~ISourcePipeline() = default;
  virtual void SetSource(std::shared_ptr<IVideoSource> source) = 0;
  virtual std::shared_ptr<IVideoSource> GetSource() const = 0;
  // Null: nothing to add to the initialisation document.
  virtual nlohmann::json Init(const vexa::v1::Context& context) = 0;
  virtual bool Setup(const nlohmann::json& answer) = 0;
  // Null: nothing to add to the start request.
  virtual nlohmann::json Prepare() = 0;
  virtual void Start(const std::string& session_id) = 0;
  virtual void Stop(const std::string& session_id) = 0;
  virtual void FeedbackServerBufferCount(const std::string& session_id, uint32_t count) = 0;
  virtual void SetBufferCountThreshold(int32_t threshold) = 0;
};

}  // namespace video
}  // namespace vexa
