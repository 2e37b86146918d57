// RTMP protocol control, user control, audio/video and AMF0 data messages.
#pragma once

#include <cstdint>
#include <string>

#include "base/deps/rtmp/rtmp_amf0.h"
#include "base/deps/rtmp/rtmp_packet.h"

namespace rtmp {

class RtmpSetChunkSizePacket : public RtmpPacket {
 public:
  int decode(Buffer* buffer) override;
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;

  uint32_t chunkSize = 128;
};

class RtmpAcknowledgementPacket : public RtmpPacket {
 public:
  int decode(Buffer* buffer) override;
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;

  uint32_t sequenceNumber = 0;
};

// User control events.
const uint16_t kUserStreamBegin = 0;
const uint16_t kUserStreamEOF = 1;
const uint16_t kUserStreamDry = 2;
const uint16_t kUserSetBufferLength = 3;
const uint16_t kUserStreamIsRecorded = 4;
const uint16_t kUserPingRequest = 6;
const uint16_t kUserPingResponse = 7;
const uint16_t kUserOneByteEvent = 26;

class RtmpUserControlPacket : public RtmpPacket {
 public:
  int decode(Buffer* buffer) override;
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;

  uint16_t eventType = 0;
  uint32_t eventData = 0;
  uint32_t extraData = 0;  // the buffer length of set buffer length
};

class RtmpSetWindowAckSizePacket : public RtmpPacket {
 public:
  int decode(Buffer* buffer) override;
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;

  uint32_t ackWindowSize = 2500000;
};

class RtmpSetPeerBandwidthPacket : public RtmpPacket {
 public:
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;

  uint32_t bandwidth = 0;
  uint8_t type = 2;
};

// Audio and video messages: the payload is an FLV tag body.
class RtmpMediaPacket : public RtmpPacket {
 public:
  // Decoding a received message of size bytes at the inbound chunk size.
  RtmpMediaPacket(const std::string& name, int size, int chunkSize, unsigned timestamp);
  // Sending.
  RtmpMediaPacket(const std::string& name, unsigned timestamp);

  // The buffer holds the whole message from its first payload byte on,
  // continuation chunk headers included.
  int decode(Buffer* buffer) override;
  int getPreferCid() override;
  int getSize() override;
  int encode(Buffer* buffer) override;
  unsigned getTimestamp() override;
  // Throws Exception for an empty payload.
  const char* data() override;
  // Payload and timestamp from a whole FLV tag; -1 and nothing built for a
  // null tag or one shorter than its 11-byte header.
  int buildStream(FlvHelper& flv, const char* tag, unsigned size) override;

  int chunkSize = 0;
  int size = 0;
  unsigned timestamp = 0;
  std::string payload;

 protected:
  virtual bool isAudio() const = 0;
};

class RtmpAudioPacket : public RtmpMediaPacket {
 public:
  RtmpAudioPacket(int size, int chunkSize, unsigned timestamp);
  explicit RtmpAudioPacket(unsigned timestamp);
  using RtmpMediaPacket::buildStream;
  int getMessageType() override;
  // The frame is a finished audio tag body.
  int buildStream(FlvHelper& flv, std::string& frame, unsigned char codec) override;

 protected:
  bool isAudio() const override { return true; }
};

class RtmpVideoPacket : public RtmpMediaPacket {
 public:
  RtmpVideoPacket(int size, int chunkSize, unsigned timestamp);
  explicit RtmpVideoPacket(unsigned timestamp);
  using RtmpMediaPacket::buildStream;
  int getMessageType() override;
  // One H.264 NAL unit (codec 7) into a video tag body.
  int buildStream(FlvHelper& flv, std::string& frame, unsigned char codec) override;

 protected:
  bool isAudio() const override { return false; }
};

class RtmpOnMetaDataPacket : public RtmpPacket {
 public:
  RtmpOnMetaDataPacket();
  ~RtmpOnMetaDataPacket() override;
  int decode(Buffer* buffer) override;
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;

  Amf0Object* metadata;
};

class RtmpSampleAccessPacket : public RtmpPacket {
 public:
  RtmpSampleAccessPacket();
  int decode(Buffer* buffer) override;
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;

  bool videoSampleAccess = false;
  bool audioSampleAccess = false;
};

class RtmpOnStatusDataPacket : public RtmpPacket {
 public:
  RtmpOnStatusDataPacket();
  ~RtmpOnStatusDataPacket() override;
  int decode(Buffer* buffer) override;
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;

  Amf0Object* data;
};

}  // namespace rtmp
