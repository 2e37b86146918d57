#include "mirror_video/client/source_pipeline_factory.h"

#include "kvlog/log_fmt.h"
#include "mirror_video/client/tcp_source_pipeline.h"
#include "mirror_video/log_tag.h"

namespace vexa {
namespace video {

std::shared_ptr<ISourcePipeline> SourcePipelineFactory::CreateTcp() { return std::make_shared<TcpSourcePipeline>(); }

std::shared_ptr<ISourcePipeline> SourcePipelineFactory::CreateUdc(const ConfigHelper&) {
  KVLOGE(kLogTag, "UDC source pipeline is not available");
  return nullptr;
}

std::shared_ptr<ISourcePipeline> SourcePipelineFactory::CreateUdp() {
  KVLOGE(kLogTag, "UDP source pipeline is not available");
  return nullptr;
}

std::shared_ptr<ISourcePipeline> SourcePipelineFactory::CreateMulticast() { return nullptr; }

}  // namespace video
}  // namespace vexa
