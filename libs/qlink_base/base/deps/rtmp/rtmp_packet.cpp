#include "base/deps/rtmp/rtmp_packet.h"

namespace rtmp {

RtmpPacket::~RtmpPacket() = default;
int RtmpPacket::create() { return 0; }
int RtmpPacket::decode(Buffer*) { return 0; }
int RtmpPacket::getPreferCid() { return 0; }
int RtmpPacket::getMessageType() { return 0; }
int RtmpPacket::getSize() { return 0; }
int RtmpPacket::encode(Buffer*) { return 0; }
double RtmpPacket::getTranscationId() { return 0.0; }
unsigned RtmpPacket::getTimestamp() { return 0; }
const char* RtmpPacket::data() { return nullptr; }
int RtmpPacket::buildStream(FlvHelper&, const char*, unsigned) { return 0; }
int RtmpPacket::buildStream(FlvHelper&, std::string&, unsigned char) { return 0; }

}  // namespace rtmp
