// The base of every RTMP message kind and the error that the handshake and
// the media packets throw.
#pragma once

#include <exception>
#include <string>

namespace rtmp {

class Buffer;
class FlvHelper;

class Exception : public std::exception {
 public:
  Exception(int code, const std::string& message) : code(code), message(message) {}
  const char* what() const noexcept override { return message.c_str(); }

  int code;
  std::string message;
};

// Message type ids.
const int kMsgSetChunkSize = 1;
const int kMsgAcknowledgement = 3;
const int kMsgUserControl = 4;
const int kMsgWindowAckSize = 5;
const int kMsgSetPeerBandwidth = 6;
const int kMsgAudio = 8;
const int kMsgVideo = 9;
const int kMsgAmf3Data = 15;
const int kMsgAmf3Command = 17;
const int kMsgAmf0Data = 18;
const int kMsgAmf0Command = 20;

// Chunk stream ids the client sends on.
const int kCidProtocolControl = 2;
const int kCidOverConnection = 3;
const int kCidOverConnection2 = 4;
const int kCidOverStream = 5;

class RtmpPacket {
 public:
  RtmpPacket() = default;
  explicit RtmpPacket(const std::string& name) : name(name) {}
  virtual ~RtmpPacket();

  virtual int create();
  virtual int decode(Buffer* buffer);
  virtual int getPreferCid();
  virtual int getMessageType();
  // Payload length in bytes: exactly what encode writes.
  virtual int getSize();
  virtual int encode(Buffer* buffer);
  virtual double getTranscationId();
  virtual unsigned getTimestamp();
  // Start of the media payload.
  virtual const char* data();
  // Payload from a whole FLV tag.
  virtual int buildStream(FlvHelper& flv, const char* tag, unsigned size);
  // Payload from one raw frame.
  virtual int buildStream(FlvHelper& flv, std::string& frame, unsigned char type);

  std::string name;
};

}  // namespace rtmp
