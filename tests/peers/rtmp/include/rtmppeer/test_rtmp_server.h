// An RTMP server for the RTMP client's tests, in process on the messaging
// library's TCP server at 127.0.0.1 on a port of the system's choice. It
// answers the handshake (with a chosen S0), connect and createStream, and
// publish or play with their onStatus; it records C0C1, C2, every message a
// client sends (with the chunks it came in) and every decoded command. Tests
// push further messages or raw bytes to the newest session; every send runs
// on the server's io worker.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "base/deps/net/net_handler.h"
#include "base/deps/utils/nub_container.h"

namespace rtmppeer {

struct Options {
  char s0 = 3;                     // the version byte of S0
  bool splitHandshake = false;     // S0S1S2 leave as 3072 bytes, then 1 byte
  uint32_t windowAckSize = 2500000;  // announced before the connect reply; 0: none
  uint32_t chunkSize = 128;        // set before the connect reply when not 128
  bool refuseConnect = false;      // _error to connect
  bool refuseCreateStream = false;  // _error to createStream
  double streamId = 1;             // the createStream reply
  bool autoStart = true;           // onStatus Publish.Start / Play.Start on publish / play
  bool holdConnectReply = false;   // the connect reply waits for ReleaseConnectReply
};

// A message the client sent.
struct Message {
  int csid = 0;
  int type = 0;
  uint32_t streamId = 0;
  uint32_t timestamp = 0;
  std::string payload;
  int chunks = 0;  // chunks it arrived in
};

// A command message (type 20) the client sent, decoded.
struct Command {
  std::string name;
  double transactionId = 0;
  uint32_t streamId = 0;
  int csid = 0;
  bool pauseFlag = false;      // pause
  double position = 0;         // pause, seek
  std::string streamName;      // releaseStream, FCPublish, publish, play
};

// Gathers the messages of a client's chunk stream (its Set Chunk Size
// applies from the next chunk on).
class ChunkReader {
 public:
  // Bytes of complete chunks taken; every complete message goes to out.
  unsigned int Feed(const char* data, unsigned int size, const std::function<void(const Message&)>& out);
  // All messages of bytes that hold whole chunks.
  std::vector<Message> FeedAll(const std::string& bytes);
  uint32_t chunkSize = 128;

 private:
  struct Stream {
    int type = 0;
    uint32_t length = 0;
    uint32_t timestamp = 0;
    uint32_t delta = 0;
    uint32_t streamId = 0;
    std::string payload;
    int chunks = 0;
    bool open = false;
    bool extended = false;
  };
  std::map<int, Stream> streams_;
};

// A decoded command of a message; false when it is not one.
bool DecodeCommand(const Message& m, Command& out);

class TestRtmpServer {
 public:
  explicit TestRtmpServer(const Options& options = Options());
  ~TestRtmpServer();
  TestRtmpServer(const TestRtmpServer&) = delete;
  TestRtmpServer& operator=(const TestRtmpServer&) = delete;

  // Listens; false when it did not within the limit.
  bool Start();
  uint16_t port() const { return port_; }
  std::string Url(const std::string& app = "live", const std::string& stream = "s") const;

  // What clients sent, over all sessions.
  std::string c0c1();
  std::string c2();
  std::string s1();
  std::vector<Message> messages();
  std::vector<Command> commands();
  std::vector<std::string> commandNames();
  // Messages of one type.
  std::vector<Message> messages(int type);
  int sessions();
  int closedSessions();

  // Sends to the newest session (waits until it ran on the worker).
  void SendRaw(const std::string& bytes);
  // A whole message chunked at the server's outbound chunk size; fmt-0
  // header on the first chunk.
  void SendMessage(int type, int csid, uint32_t streamId, uint32_t timestamp, const std::string& payload);
  // Announces and uses a new outbound chunk size.
  void SetChunkSize(uint32_t size);
  void SendStatus(const std::string& code, const std::string& level = "status");
  void SendPing(uint32_t timestamp);
  void SendWindowAckSize(uint32_t size);
  // _result for a transaction id, through the call reply packet.
  void SendResult(double transactionId);
  void SendMetaData();
  void SendVideo(uint32_t timestamp, const std::string& body);
  void SendAudio(uint32_t timestamp, const std::string& body);
  // Closes the newest session.
  void Close();
  // Sends the held connect reply of the newest session.
  void ReleaseConnectReply();

  // Chunk bytes of one chunk with the given header format and fields; what
  // a format leaves out is left out. Tests build their own streams from it.
  static std::string Chunk(int fmt, int csid, uint32_t timestampOrDelta, uint32_t length, int type,
                           uint32_t streamId, const std::string& data);
  // Bytes of messages the server writes, for tests that build a read.
  // A whole message chunked at chunkSize: fmt 0, then fmt 3 continuations.
  static std::string MessageBytes(int type, int csid, uint32_t streamId, uint32_t timestamp,
                                  const std::string& payload, uint32_t chunkSize);
  // A createStream reply with the stream id.
  static std::string CreateStreamResultBytes(double transactionId, double streamId, uint32_t chunkSize,
                                             const std::string& name = "_result");
  static std::string CommandBytes(const std::string& name, double transactionId, int csid, uint32_t chunkSize,
                                  uint32_t streamId = 0);
  static std::string StatusBytes(const std::string& code, const std::string& level, uint32_t chunkSize);
  static std::string ResultBytes(double transactionId, size_t padTo, uint32_t chunkSize,
                                 const std::string& name = "_result");

  uint32_t outChunkSize() const { return outChunkSize_; }

  class Session;

 private:
  friend class Session;
  class Listener;
  void RunOnWorker(const std::function<void()>& f);
  // Queues f to the server's worker without waiting.
  void Post(const std::function<void()>& f);
  void Record(const Message& m, const Command* c);

  Options options_;
  uint16_t port_ = 0;
  nub::RcVar<net::ServerHandler> listener_;
  std::mutex m_;
  std::string c0c1_, c2_, s1_;
  std::vector<Message> messages_;
  std::vector<Command> commands_;
  std::vector<nub::RcVar<net::ClientHandler>> sessions_;
  int closed_ = 0;
  std::atomic<uint32_t> outChunkSize_{128};
};

}  // namespace rtmppeer
