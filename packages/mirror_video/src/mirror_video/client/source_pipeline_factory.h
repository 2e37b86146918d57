// Makes the source pipelines of the mirror-video sessions.
#pragma once

#include <memory>

#include "mirror_video/client/source_pipeline.h"

namespace vexa {
namespace video {

class ConfigHelper;

class ISourcePipelineFactory {
 public:
  virtual ~ISourcePipelineFactory() = default;
  // Null when the kind cannot be made.
  virtual std::shared_ptr<ISourcePipeline> CreateTcp() = 0;
  virtual std::shared_ptr<ISourcePipeline> CreateUdc(const ConfigHelper& config) = 0;
  virtual std::shared_ptr<ISourcePipeline> CreateUdp() = 0;
  virtual std::shared_ptr<ISourcePipeline> CreateMulticast() = 0;
};

class SourcePipelineFactory : public ISourcePipelineFactory {
 public:
  std::shared_ptr<ISourcePipeline> CreateTcp() override;
  std::shared_ptr<ISourcePipeline> CreateUdc(const ConfigHelper& config) override;
  std::shared_ptr<ISourcePipeline> CreateUdp() override;
  std::shared_ptr<ISourcePipeline> CreateMulticast() override;
};

}  // namespace video
}  // namespace vexa
