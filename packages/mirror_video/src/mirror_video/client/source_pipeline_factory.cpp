#include "mirror_video/client/source_pipeline_factory.h"

#include "mirror_video/client/multicast_source_pipeline.h"
#include "mirror_video/client/tcp_source_pipeline.h"
#include "mirror_video/client/udc_source_pipeline.h"
#include "mirror_video/client/udp_source_pipeline.h"

namespace vexa {
namespace video {

std::shared_ptr<ISourcePipeline> SourcePipelineFactory::CreateTcp() { return std::make_shared<TcpSourcePipeline>(); }

std::shared_ptr<ISourcePipeline> SourcePipelineFactory::CreateUdc(const ConfigHelper& config) {
  return std::make_shared<UdcSourcePipeline>(config);
}

std::shared_ptr<ISourcePipeline> SourcePipelineFactory::CreateUdp() { return std::make_shared<UdpSourcePipeline>(); }

std::shared_ptr<ISourcePipeline> SourcePipelineFactory::CreateMulticast() {
  return std::make_shared<MulticastSourcePipeline>();
}

}  // namespace video
}  // namespace vexa
