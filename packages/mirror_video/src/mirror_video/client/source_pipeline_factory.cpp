#include "mirror_video/client/source_pipeline_factory.h"

#include "kvlog/log_fmt.h"
#include "mirror_video/client/tcp_source_pipeline.h"

namespace vexa {
namespace video {

namespace {
constexpr const char* kTag = "MIRROR_VIDEO";
}  // namespace

std::shared_ptr<ISourcePipeline> SourcePipelineFactory::CreateTcp() { return std::make_shared<TcpSourcePipeline>(); }

std::shared_ptr<ISourcePipeline> SourcePipelineFactory::CreateUdc(const ConfigHelper&) {
  KVLOGE(kTag, "UDC source pipeline is not available");
  return nullptr;
}

std::shared_ptr<ISourcePipeline> SourcePipelineFactory::CreateUdp() {
  KVLOGE(kTag, "UDP source pipeline is not available");
  return nullptr;
}

std::shared_ptr<ISourcePipeline> SourcePipelineFactory::CreateMulticast() { return nullptr; }

}  // namespace video
}  // namespace vexa
