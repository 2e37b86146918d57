// One RTMP client session over one TCP connection of the runtime: handshake,
// connect, createStream, play or publish, pause, seek and close; the parsing
// of everything the server sends, and the sending of messages and media.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/deps/monitor/m_monitor.h"
#include "base/deps/net/net_handler.h"
#include "base/deps/rtmp/rtmp_chunk.h"
#include "base/deps/rtmp/rtmp_client.h"
#include "base/deps/rtmp/rtmp_flv_helper.h"
#include "base/deps/rtmp/rtmp_handshake.h"
#include "base/deps/utils/nub_container.h"

namespace rtmp {

class RtmpPacket;
class RtmpConnectResponse;
class RtmpCreateStreamResponse;
class RtmpUserControlPacket;

enum RtmpStatus {
  RTMP_STATUS_NONE = 0,
  RTMP_STATUS_C0 = 1,
  RTMP_STATUS_C1 = 2,
  RTMP_STATUS_C2 = 3,
  RTMP_STATUS_HANDSHAKED = 4,
  RTMP_STATUS_APPCONNECTED = 5,
  RTMP_STATUS_STREAMCREATED = 6,
  RTMP_STATUS_PLAY = 7,
  RTMP_STATUS_PAUSE = 8,
  RTMP_STATUS_PUBLISH = 9,
  RTMP_STATUS_CLOSE = 20,
};

enum RtmpEvent {
  RTMP_EVENT_CONNECTED = 1,
  RTMP_EVENT_DISCONNECTED = 2,
  RTMP_EVENT_PLAY = 3,
  RTMP_EVENT_PUBLISH = 4,
  RTMP_EVENT_PAUSE = 5,
  RTMP_EVENT_UNPAUSE = 6,
  RTMP_EVENT_SEEK = 7,
  RTMP_EVENT_TEARDOWN = 8,
};

// The routing key of every RTMP task and TCP client.
const unsigned int kRtmpScheduleKey = 2;
// Outbound chunk size of a publishing session.
const unsigned int kPublishChunkSize = 6000;
// Buffer length announced with play, ms.
const unsigned int kPlayBufferLength = 1000;

class RtmpConnection : public net::ClientHandler {
 public:
  explicit RtmpConnection(int clientId);
  ~RtmpConnection() override;

  int play(const std::string& url, unsigned int timeout);
  int publish(const std::string& url, unsigned int timeout);
  int connect(const std::string& url, unsigned char mode, unsigned int timeout);
  int pause(bool pause);
  int seek(unsigned int ms);
  int close();
  int destory();
  int setChunkSize(unsigned int size);
  bool getHostInfo(const std::string& url, std::string& host, unsigned int& port);

  int getClientid() const { return _clientId; }
  unsigned int getConnid() const;
  int getStatus() const { return _status; }
  const std::string& getUrl() const { return _url; }

  void setStreamCallback(decltype(ms::RtmpCallback::streamCallback) callback) { _streamCallback = callback; }
  void setEventCallback(decltype(ms::RtmpCallback::eventCallback) callback) { _eventCallback = callback; }

  void eventRelay(RtmpEvent event, int code, const char* desc);

  // TCP handler.
  int onData(net::Connection* conn, const char* data, unsigned int size) override;
  void onClose(net::Connection* conn, int code, const char* reason) override;
  void onConnected(net::Connection* conn) override;
  void onHeartbeat(net::Connection* conn) override;

  // Inbound handling.
  int onHandShakeResponse(net::Connection* conn, const char* data, unsigned int size);
  int onRtmpMessage(net::Connection* conn, const char* data, unsigned int size);
  int onUserControlMessage(const RtmpUserControlPacket& packet);
  int onRecvStream(RtmpPacket* packet);
  int onConnectAppResponse(net::Connection* conn, const RtmpConnectResponse& reply);
  int onCreateStreamResponse(net::Connection* conn, const RtmpCreateStreamResponse& reply);

  // Sending.
  int sendMessage(net::Connection* conn, RtmpPacket* packet, unsigned int streamId);
  int sendStream(net::Connection* conn, RtmpPacket* packet, unsigned int streamId);
  int sendRawStream(const char* data, unsigned int size, const ms::RtmpCodecInfo& info);
  int sendMetaData(net::Connection* conn, unsigned int videoCodecId, unsigned int width, unsigned int height);

 private:
  // The state of one inbound chunk stream: its last message header and the
  // message being gathered from its chunks.
  struct ChunkStream {
    ChunkMessageHeader header;
    bool started = false;     // a header was read on it
    bool extended = false;    // its last header carried an extended timestamp
    std::string payload;      // the message so far
    bool inMessage = false;   // payload is a message not yet complete
  };
  enum Outcome { kContinue = 0, kStop = 1, kError = -1 };

  Outcome handleMessage(net::Connection* conn, const ChunkMessageHeader& header, int cid,
                        const std::string& payload);
  Outcome handleCommand(net::Connection* conn, int type, const std::string& payload);
  Outcome handleReply(net::Connection* conn, const std::string& name, const std::string& body);
  void onStatusCode(const std::string& code);
  void acknowledge(net::Connection* conn);
  // Ends a session whose connect or createStream the server refused.
  void refuse(net::Connection* conn);

  int8_t _mode = -1;
  int32_t _clientId;
  std::string _url;
  std::string _schema;
  std::string _host;
  std::string _app;
  std::string _stream;
  std::string _param;
  uint32_t _port = 0;
  int32_t _status = RTMP_STATUS_NONE;
  uint32_t _streamId = 0;
  uint32_t _windowAckSize = 0;
  uint32_t _clientChunkSize = kDefaultChunkSize;
  uint32_t _serverChunkSize = kDefaultChunkSize;
  decltype(ms::RtmpCallback::streamCallback) _streamCallback = nullptr;
  decltype(ms::RtmpCallback::eventCallback) _eventCallback = nullptr;
  FlvHelper _flvHelper;
  ChunkHelper _chunkHelper;
  std::map<int, ChunkStream> _chunkStreams;
  std::map<double, std::string> _requests;
  std::map<std::string, nub::RcVar<mo::AutoStat>> _stats;
  net::Connection* _conn = nullptr;
  SimpleHandShake _handshake;
  uint64_t _ackedBytes = 0;  // received byte count of the last Acknowledgement
};

// The facade of the public RTMP calls: clients by id, all on the io worker
// of the RTMP key.
class RtmpClient {
 public:
  static const int kMaxClients = 10;

  static int create(const ms::RtmpCallback& callback);
  static int release(int clientId);
  static int play(int clientId, const std::string& url, unsigned timeoutMs);
  static int publish(int clientId, const std::string& url, unsigned timeoutMs);
  static int pause(int clientId, bool pause);
  static int seek(int clientId, unsigned positionMs);
  static int sendRawStream(int clientId, const char* data, unsigned size, const ms::RtmpCodecInfo& info);
  static int rtmp_sendFlvStream(int clientId, const char* data, unsigned size);
  // The live connection of an id, or empty (with the unknown-id warning).
  static nub::RcVar<RtmpConnection> find(int clientId);
};

// The next client id; ids start at 10000 and are never reused.
extern int s_client_id;

}  // namespace rtmp
