// The file-packet pipe node at the head of every file-transfer data pipe:
// the 16-byte header in front of each payload, cut back out of a byte stream
// on receiving. Include this header wherever the node is instantiated.
#pragma once

#include <cstddef>

#include "file_transfer/common/file_packet_helper.h"
#include "file_transfer/common/file_transfer_protocol.h"
#include "file_transfer/common/file_transfer_types.h"
#include "vexa/data/pipe_node/custom_packet_pipe_node.h"

namespace vexa {
namespace v1 {

template <>
struct CustomPacketTraits<transfer::FilePacket> {
  using Helper = transfer::FilePacketHelper;
  static constexpr size_t kHeaderSize = transfer::kHeaderSize;
  static size_t BodySize(const transfer::FilePacketHeader& header) { return header.payload_size; }
};

}  // namespace v1

namespace transfer {

using FilePacketPipeNode = v1::CustomPacketPipeNode<FilePacket, true>;

inline constexpr char kSenderNodeName[] = "Sender File Packet";
inline constexpr char kReceiverNodeName[] = "Receiver File Packet";

}  // namespace transfer
}  // namespace vexa
