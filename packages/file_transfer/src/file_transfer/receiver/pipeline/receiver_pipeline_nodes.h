// The receiving chain both kinds share: file packet, crypto and stream
// split as negotiated.
#pragma once

#include <memory>

#include "file_transfer/common/file_packet_pipe_node.h"
#include "file_transfer/common/file_transfer_protocol.h"
#include "vexa/context/context.h"
#include "vexa/data/pipe_node/crypto_pipe_node.h"
#include "vexa/data/pipe_node/stream_split_pipe_node.h"

namespace vexa {
namespace transfer {

template <typename Pipe>
void AppendReceiverNodes(Pipe& pipe, const v1::Context& context) {
  pipe.AppendNode(std::make_shared<FilePacketPipeNode>(kReceiverNodeName));
  if (context.CheckFeature(kFeatureCrypto)) {
    pipe.AppendNode(std::make_shared<v1::CryptoPipeNode>(context.GetCipher(), false));
  }
  if (context.CheckFeature(kFeatureStreamSplit)) pipe.AppendNode(std::make_shared<v1::StreamSplitPipeNode<2>>());
}

}  // namespace transfer
}  // namespace vexa
