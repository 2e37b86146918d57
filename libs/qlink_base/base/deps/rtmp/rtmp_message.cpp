#include "base/deps/rtmp/rtmp_message.h"

#include "base/deps/log/nub_log.h"
#include "base/deps/rtmp/rtmp_buffer.h"
#include "base/deps/rtmp/rtmp_flv_helper.h"

#define RTMP_STEP(expr, text)   \
  do {                          \
    if ((expr) != 0) {          \
      NUB_LOG_ERROR << text;    \
      return -1;                \
    }                           \
  } while (0)

namespace rtmp {

// ---- protocol control ----

int RtmpSetChunkSizePacket::decode(Buffer* buffer) {
  if (!buffer->require(4)) {
    NUB_LOG_ERROR << "requires 4 bytes, but only " << buffer->left() << " bytes.";
    return -1;
  }
  chunkSize = static_cast<uint32_t>(buffer->read4Bytes());
  return 0;
}

int RtmpSetChunkSizePacket::encode(Buffer* buffer) {
  if (!buffer->require(4)) {
    NUB_LOG_ERROR << "requires 4 bytes, but only " << buffer->left() << " bytes.";
    return -1;
  }
  buffer->write4Bytes(static_cast<int>(chunkSize));
  return 0;
}

int RtmpSetChunkSizePacket::getPreferCid() { return kCidProtocolControl; }
int RtmpSetChunkSizePacket::getMessageType() { return kMsgSetChunkSize; }
int RtmpSetChunkSizePacket::getSize() { return 4; }

int RtmpAcknowledgementPacket::decode(Buffer* buffer) {
  if (!buffer->require(4)) {
    NUB_LOG_ERROR << "requires 4 bytes, but only " << buffer->left() << " bytes.";
    return -1;
  }
  sequenceNumber = static_cast<uint32_t>(buffer->read4Bytes());
  return 0;
}

int RtmpAcknowledgementPacket::encode(Buffer* buffer) {
  if (!buffer->require(4)) {
    NUB_LOG_ERROR << "requires 4 bytes, but only " << buffer->left() << " bytes.";
    return -1;
  }
  buffer->write4Bytes(static_cast<int>(sequenceNumber));
  return 0;
}

int RtmpAcknowledgementPacket::getPreferCid() { return kCidProtocolControl; }
int RtmpAcknowledgementPacket::getMessageType() { return kMsgAcknowledgement; }
int RtmpAcknowledgementPacket::getSize() { return 4; }

int RtmpUserControlPacket::decode(Buffer* buffer) {
  if (!buffer->require(2)) {
    NUB_LOG_ERROR << "requires 2 only" << buffer->left() << " bytes.";
    return -1;
  }
  eventType = static_cast<uint16_t>(buffer->read2Bytes());
  if (eventType == kUserOneByteEvent) {
    if (!buffer->require(1)) {
      NUB_LOG_ERROR << "requires 1 only " << buffer->left() << " bytes";
      return -1;
    }
    eventData = static_cast<uint8_t>(buffer->read1Bytes());
  } else {
    if (!buffer->require(4)) {
      NUB_LOG_ERROR << "requires 4 only " << buffer->left() << " bytes";
      return -1;
    }
    eventData = static_cast<uint32_t>(buffer->read4Bytes());
  }
  if (eventType == kUserSetBufferLength) {
    if (!buffer->require(4)) {
      NUB_LOG_ERROR << "requires 4 only " << buffer->left() << " bytes";
      return -1;
    }
    extraData = static_cast<uint32_t>(buffer->read4Bytes());
  }
  return 0;
}

int RtmpUserControlPacket::encode(Buffer* buffer) {
  const int size = getSize();
  if (!buffer->require(size)) {
    NUB_LOG_ERROR << "requires " << size << " bytes, but only " << buffer->left() << " bytes";
    return -1;
  }
  buffer->write2Bytes(static_cast<short>(eventType));
  if (eventType == kUserOneByteEvent)
    buffer->write1Bytes(static_cast<signed char>(eventData));
  else
    buffer->write4Bytes(static_cast<int>(eventData));
  if (eventType == kUserSetBufferLength) buffer->write4Bytes(static_cast<int>(extraData));
  return 0;
}

int RtmpUserControlPacket::getPreferCid() { return kCidProtocolControl; }
int RtmpUserControlPacket::getMessageType() { return kMsgUserControl; }

int RtmpUserControlPacket::getSize() {
  if (eventType == kUserOneByteEvent) return 3;
  if (eventType == kUserSetBufferLength) return 10;
  return 6;
}

int RtmpSetWindowAckSizePacket::decode(Buffer* buffer) {
  if (!buffer->require(4)) {
    NUB_LOG_ERROR << "requires 4 bytes, but only " << buffer->left() << " bytes";
    return -1;
  }
  ackWindowSize = static_cast<uint32_t>(buffer->read4Bytes());
  return 0;
}

int RtmpSetWindowAckSizePacket::encode(Buffer* buffer) {
  if (!buffer->require(4)) {
    NUB_LOG_ERROR << "requires 4 bytes, but only " << buffer->left() << " bytes";
    return -1;
  }
  buffer->write4Bytes(static_cast<int>(ackWindowSize));
  return 0;
}

int RtmpSetWindowAckSizePacket::getPreferCid() { return kCidProtocolControl; }
int RtmpSetWindowAckSizePacket::getMessageType() { return kMsgWindowAckSize; }
int RtmpSetWindowAckSizePacket::getSize() { return 4; }

int RtmpSetPeerBandwidthPacket::encode(Buffer* buffer) {
  if (!buffer->require(5)) {
    NUB_LOG_ERROR << "requires 5 only" << buffer->left() << " bytes";
    return -1;
  }
  buffer->write4Bytes(static_cast<int>(bandwidth));
  buffer->write1Bytes(static_cast<signed char>(type));
  return 0;
}

int RtmpSetPeerBandwidthPacket::getPreferCid() { return kCidProtocolControl; }
int RtmpSetPeerBandwidthPacket::getMessageType() { return kMsgSetPeerBandwidth; }
int RtmpSetPeerBandwidthPacket::getSize() { return 5; }

// ---- audio and video ----

RtmpMediaPacket::RtmpMediaPacket(const std::string& name, int size, int chunkSize, unsigned timestamp)
    : RtmpPacket(name), chunkSize(chunkSize), size(size), timestamp(timestamp) {}

RtmpMediaPacket::RtmpMediaPacket(const std::string& name, unsigned timestamp)
    : RtmpPacket(name), timestamp(timestamp) {}

int RtmpMediaPacket::decode(Buffer* buffer) {
  if (size < 1) return 0;
  static const int kHeaderBytes[] = {11, 7, 3, 0};
  payload.clear();
  // A chunk size below 1 would never advance: the message is one chunk.
  while (chunkSize > 0 && size - static_cast<int>(payload.size()) > chunkSize) {
    if (!buffer->require(chunkSize + 1)) {
      NUB_LOG_ERROR << "data not enough.";
      return -1;
    }
    payload.append(buffer->head(), static_cast<size_t>(chunkSize));
    buffer->skip(chunkSize);
    const int fmt = (static_cast<uint8_t>(buffer->read1Bytes()) >> 6) & 3;
    if (buffer->require(kHeaderBytes[fmt])) buffer->skip(kHeaderBytes[fmt]);
    if (timestamp >= 0xFFFFFFu && buffer->require(4)) buffer->skip(4);
  }
  const int rest = size - static_cast<int>(payload.size());
  if (!buffer->require(rest)) {
    NUB_LOG_ERROR << "data not enough.";
    return -1;
  }
  payload.append(buffer->head(), static_cast<size_t>(rest));
  buffer->skip(rest);
  if (isAudio())
    NUB_LOG_DEBUG << "audio message flv tag data size:" << payload.size();
  else
    NUB_LOG_DEBUG << "video message data size:" << payload.size() << " server chunk size:" << chunkSize
                  << " msgSize:" << size;
  return 0;
}

int RtmpMediaPacket::getPreferCid() { return kCidOverConnection; }
int RtmpMediaPacket::getSize() { return static_cast<int>(payload.size()); }
unsigned RtmpMediaPacket::getTimestamp() { return timestamp; }

int RtmpMediaPacket::encode(Buffer* buffer) {
  if (payload.empty()) {
    NUB_LOG_ERROR << (isAudio() ? "audio tagdata is empty." : "video tag is empty.");
    return -1;
  }
  if (!buffer->require(static_cast<int>(payload.size()))) {
    NUB_LOG_ERROR << "requires " << payload.size() << " bytes, but only " << buffer->left() << " bytes";
    return -1;
  }
  buffer->writeBytes(payload.data(), static_cast<int>(payload.size()));
  return 0;
}

const char* RtmpMediaPacket::data() {
  if (payload.empty()) throw Exception(-1, isAudio() ? "empty audio tag." : "empty video tag.");
  return payload.data();
}

int RtmpMediaPacket::buildStream(FlvHelper& flv, const char* tag, unsigned tagSize) {
  if (tag == nullptr || tagSize < 11) {
    NUB_LOG_ERROR << (isAudio() ? "build audio tag failed. param error." : "build video tag failed. param error.")
                  << " size:" << tagSize;
    return -1;
  }
  const std::string copy(tag, tagSize);
  unsigned ts = 0;
  if (flv.readTagTimestamp(copy, ts) != 0) return -1;
  timestamp = ts;
  payload = copy.substr(11);
  return 0;
}

RtmpAudioPacket::RtmpAudioPacket(int size, int chunkSize, unsigned timestamp)
    : RtmpMediaPacket("audioMessage", size, chunkSize, timestamp) {
  NUB_LOG_DEBUG << "audio message size:" << size << ", chunkSize:" << chunkSize << " timestamp:" << timestamp;
}

RtmpAudioPacket::RtmpAudioPacket(unsigned timestamp) : RtmpMediaPacket("audioMessage", timestamp) {}

int RtmpAudioPacket::getMessageType() { return kMsgAudio; }

int RtmpAudioPacket::buildStream(FlvHelper&, std::string& frame, unsigned char) {
  if (frame.empty()) {
    NUB_LOG_ERROR << "build audio tag failed. data is empty.";
    return -1;
  }
  payload = frame;
  return 0;
}

RtmpVideoPacket::RtmpVideoPacket(int size, int chunkSize, unsigned timestamp)
    : RtmpMediaPacket("videoMessage", size, chunkSize, timestamp) {
  NUB_LOG_DEBUG << "video message size:" << size << ", chunkSize:" << chunkSize << " timestamp:" << timestamp;
}

RtmpVideoPacket::RtmpVideoPacket(unsigned timestamp) : RtmpMediaPacket("videoMessage", timestamp) {}

int RtmpVideoPacket::getMessageType() { return kMsgVideo; }

int RtmpVideoPacket::buildStream(FlvHelper& flv, std::string& frame, unsigned char codec) {
  if (frame.empty()) {
    NUB_LOG_ERROR << "build video tag failed. payload is empty.";
    return -1;
  }
  if (codec != 7) {
    NUB_LOG_WARN << "rtmp client only support H264 video.";
    return -1;
  }
  const unsigned char type = static_cast<unsigned char>(flv.getNaluType(frame));
  if (type == 255) {
    NUB_LOG_ERROR << "error. nalu type:" << -1;
    return -1;
  }
  if (type == 8) return flv.writeH264Pps(frame, timestamp, payload);
  if (type == 7) return flv.writeH264Sps(frame, timestamp, payload);
  return flv.writeH264(frame, type, timestamp, payload);
}

// ---- AMF0 data ----

RtmpOnMetaDataPacket::RtmpOnMetaDataPacket() : RtmpPacket("onMetaData"), metadata(Amf0Any::object()) {}
RtmpOnMetaDataPacket::~RtmpOnMetaDataPacket() { delete metadata; }

int RtmpOnMetaDataPacket::decode(Buffer* buffer) {
  RTMP_STEP(Amf0ReadString(buffer, name), "decode name failed.");
  if (name == "@setDataFrame") RTMP_STEP(Amf0ReadString(buffer, name), "decode name failed.");
  if (buffer->empty()) return 0;
  Amf0Any* value = nullptr;
  RTMP_STEP(Amf0ReadAny(buffer, &value), "read null amf0any object.");
  if (value->isObject()) {
    delete metadata;
    metadata = value->toObject();
    return 0;
  }
  if (value->isEcmaArray()) {
    Amf0EcmaArray* array = value->toEcmaArray();
    for (int i = 0; i < array->count(); ++i) metadata->set(array->keyAt(i), array->valueAt(i)->copy());
  }
  delete value;
  return 0;
}

int RtmpOnMetaDataPacket::getPreferCid() { return kCidOverConnection2; }
int RtmpOnMetaDataPacket::getMessageType() { return kMsgAmf0Data; }
int RtmpOnMetaDataPacket::getSize() { return Amf0Size::str(name) + Amf0Size::object(metadata); }

int RtmpOnMetaDataPacket::encode(Buffer* buffer) {
  RTMP_STEP(Amf0WriteString(buffer, name), "encode name failed. name:" << name);
  RTMP_STEP(metadata->write(buffer), "encode _metadata failed. metadata size:" << Amf0Size::object(metadata));
  return 0;
}

RtmpSampleAccessPacket::RtmpSampleAccessPacket() : RtmpPacket("|RtmpSampleAccess") {}

int RtmpSampleAccessPacket::decode(Buffer* buffer) {
  RTMP_STEP(Amf0ReadString(buffer, name), "decode command name failed. ");
  RTMP_STEP(Amf0ReadBoolean(buffer, videoSampleAccess), "decode videoSampleAccess failed. ");
  RTMP_STEP(Amf0ReadBoolean(buffer, audioSampleAccess), "decode audioSampleAccess failed. ");
  return 0;
}

int RtmpSampleAccessPacket::getPreferCid() { return kCidOverStream; }
int RtmpSampleAccessPacket::getMessageType() { return kMsgAmf0Data; }
int RtmpSampleAccessPacket::getSize() { return Amf0Size::str(name) + 2 * Amf0Size::boolean(); }

int RtmpSampleAccessPacket::encode(Buffer* buffer) {
  RTMP_STEP(Amf0WriteString(buffer, name), "encode command name failed. commandName:" << name);
  RTMP_STEP(Amf0WriteBoolean(buffer, videoSampleAccess),
            "encode videoSampleAccess failed. videoSampleAccess:" << videoSampleAccess);
  RTMP_STEP(Amf0WriteBoolean(buffer, audioSampleAccess),
            "encode audioSampleAccess failed. audioSampleAccess:" << audioSampleAccess);
  return 0;
}

RtmpOnStatusDataPacket::RtmpOnStatusDataPacket() : RtmpPacket("onStatus"), data(Amf0Any::object()) {}
RtmpOnStatusDataPacket::~RtmpOnStatusDataPacket() { delete data; }

int RtmpOnStatusDataPacket::decode(Buffer* buffer) {
  RTMP_STEP(Amf0ReadString(buffer, name), "decode command name failed. ");
  RTMP_STEP(data->read(buffer), "decode command data failed.");
  return 0;
}

int RtmpOnStatusDataPacket::getPreferCid() { return kCidOverStream; }
int RtmpOnStatusDataPacket::getMessageType() { return kMsgAmf0Data; }
int RtmpOnStatusDataPacket::getSize() { return Amf0Size::str(name) + Amf0Size::object(data); }

int RtmpOnStatusDataPacket::encode(Buffer* buffer) {
  RTMP_STEP(Amf0WriteString(buffer, name), "encode command name failed. commandName:" << name);
  RTMP_STEP(data->write(buffer), "encode command data failed.");
  return 0;
}

}  // namespace rtmp

#undef RTMP_STEP
