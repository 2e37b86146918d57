// AMF0 command messages (type 20): name, transaction id, command object or
// null, then the values of each command. AMF0 values held by pointer belong
// to the packet.
#pragma once

#include <cstdint>
#include <string>

#include "base/deps/rtmp/rtmp_amf0.h"
#include "base/deps/rtmp/rtmp_packet.h"

namespace rtmp {

class RtmpConnectPacket : public RtmpPacket {
 public:
  RtmpConnectPacket();
  ~RtmpConnectPacket() override;
  // Fills the command object from url and app.
  int create() override;
  int decode(Buffer* buffer) override;
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;
  double getTranscationId() override;

  double transactionId = 1;
  std::string url;  // the whole stream URL
  std::string app;
  Amf0Object* commandObject;
  Amf0Object* args = nullptr;  // optional trailing object
};

class RtmpConnectResponse : public RtmpPacket {
 public:
  explicit RtmpConnectResponse(double transactionId = 1);
  ~RtmpConnectResponse() override;
  int decode(Buffer* buffer) override;
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;
  double getTranscationId() override;

  double transactionId;
  Amf0Object* props;
  Amf0Object* info;
};

class RtmpCreateStreamPacket : public RtmpPacket {
 public:
  RtmpCreateStreamPacket();
  int decode(Buffer* buffer) override;
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;
  double getTranscationId() override;

  double transactionId = 2;
};

class RtmpCreateStreamResponse : public RtmpPacket {
 public:
  RtmpCreateStreamResponse(double transactionId, double streamId);
  int decode(Buffer* buffer) override;
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;

  double transactionId;
  double streamId;
};

class RtmpCloseStreamPacket : public RtmpPacket {
 public:
  RtmpCloseStreamPacket();
  int decode(Buffer* buffer) override;
  // The stream-level chunk stream.
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;

  double transactionId = 0;
};

class RtmpPlayPacket : public RtmpPacket {
 public:
  RtmpPlayPacket();
  int decode(Buffer* buffer) override;
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;

  double transactionId = 5;
  std::string streamName;
  double start = -2;
  double duration = -1;
  bool reset = true;

 private:
  bool writesStart() const;
  bool writesDuration() const;
};

class RtmpPlayResponse : public RtmpPacket {
 public:
  RtmpPlayResponse();
  ~RtmpPlayResponse() override;
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;

  double transactionId = 0;
  Amf0Object* desc;
};

class RtmpPausePacket : public RtmpPacket {
 public:
  RtmpPausePacket();
  int decode(Buffer* buffer) override;
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;

  double transactionId = 0;
  bool isPause = true;
  double timeMs = 0;
};

class RtmpSeekPacket : public RtmpPacket {
 public:
  RtmpSeekPacket();
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;

  double transactionId = 0;
  uint32_t timeMs = 0;
};

// "releaseStream", also sent as "FCPublish".
class RtmpFMLEStartPacket : public RtmpPacket {
 public:
  RtmpFMLEStartPacket();
  int decode(Buffer* buffer) override;
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;
  double getTranscationId() override;

  double transactionId = 0;
  std::string streamName;
};

class RtmpFMLEStartResponse : public RtmpPacket {
 public:
  explicit RtmpFMLEStartResponse(double transactionId);
  int decode(Buffer* buffer) override;
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;

  double transactionId;
};

class RtmpPublishPacket : public RtmpPacket {
 public:
  RtmpPublishPacket();
  int decode(Buffer* buffer) override;
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;

  double transactionId = 0;
  std::string streamName;
  std::string type = "live";
};

// Any call of the server: its values are kept whatever their kind.
class RtmpCallPacket : public RtmpPacket {
 public:
  RtmpCallPacket();
  ~RtmpCallPacket() override;
  int decode(Buffer* buffer) override;
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;

  double transactionId = 0;
  Amf0Any* commandObject = nullptr;
  Amf0Any* arguments = nullptr;
};

class RtmpCallResPacket : public RtmpPacket {
 public:
  explicit RtmpCallResPacket(double transactionId);
  ~RtmpCallResPacket() override;
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;

  double transactionId;
  Amf0Any* commandObject = nullptr;
  Amf0Any* response = nullptr;
};

class RtmpOnStatusCallPacket : public RtmpPacket {
 public:
  RtmpOnStatusCallPacket();
  ~RtmpOnStatusCallPacket() override;
  int decode(Buffer* buffer) override;
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;

  double transactionId = 0;
  Amf0Object* data;
};

class RtmpOnBWDonePacket : public RtmpPacket {
 public:
  RtmpOnBWDonePacket();
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;

  double transactionId = 0;
};

class RtmpBandwidthPacket : public RtmpPacket {
 public:
  RtmpBandwidthPacket();
  ~RtmpBandwidthPacket() override;
  int decode(Buffer* buffer) override;
  int getPreferCid() override;
  int getMessageType() override;
  int getSize() override;
  int encode(Buffer* buffer) override;

  virtual bool isStartPlay();
  virtual bool isStartingPlay();
  virtual bool isStopPlay();
  virtual bool isStoppedPlay();
  virtual bool isStartPublish();
  virtual bool isStartingPublish();
  virtual bool isStopPublish();
  virtual bool isStoppedPublish();
  virtual bool isFinish();
  virtual bool isFinal();
  virtual RtmpBandwidthPacket* setCommand(const std::string& command);

  // New packets, owned by the caller.
  static RtmpBandwidthPacket* createStartPlay();
  static RtmpBandwidthPacket* createStartingPlay();
  static RtmpBandwidthPacket* createPlaying();
  static RtmpBandwidthPacket* createStopPlay();
  static RtmpBandwidthPacket* createStoppedPlay();
  static RtmpBandwidthPacket* createStartPublish();
  static RtmpBandwidthPacket* createStartingPublish();
  static RtmpBandwidthPacket* createPublishing();
  static RtmpBandwidthPacket* createStopPublish();
  static RtmpBandwidthPacket* createStoppedPublish();
  static RtmpBandwidthPacket* createFinish();
  static RtmpBandwidthPacket* createFinal();

  double transactionId = 0;
  Amf0Object* data;
};

}  // namespace rtmp
