// The qlink packet, its framing and sequence numbers, the protocol client of
// one connection with its calls by connection id, and the server stub.
#pragma once

#include <cstdint>
#include <string>

#include "base/deps/net/net_handler.h"
#include "base/deps/net/net_manager.h"
#include "base/deps/qlink/qlink_message.h"
#include "base/deps/utils/nub_container.h"
#include "qlink_base/nub_pack.h"

namespace qlink {

// One whole packet: a 14-byte header (u32 length, code, reserved 0, u64 sn)
// and the body.
class QlinkPacket {
 public:
  static const unsigned int HEADER_SIZE = 14;
  static const unsigned int MAX_SIZE = 65536;

  // msg may be null (header only). Throws when the body cannot be encoded.
  QlinkPacket(CMD_CODE code, unsigned long long sn, const Message* msg);
  // A copy of raw packet bytes.
  QlinkPacket(const char* bytes, unsigned int size);
  QlinkPacket(const QlinkPacket&) = delete;
  QlinkPacket& operator=(const QlinkPacket&) = delete;

  // 0 when the packet has 4 bytes or fewer.
  uint8_t code() const;
  // 0 when the packet is shorter than the header.
  unsigned long long seq() const;
  const char* data() const { return pack_.data(); }
  unsigned int size() const { return static_cast<unsigned int>(pack_.size()); }
  const char* payload() const;
  unsigned int payload_size() const;

  // Cuts one packet from the front of input: its length (input advanced, out
  // set), 0 while input holds no whole packet, -1 for a length over 65536 or
  // below the header's 14 bytes (input untouched).
  static int parse(nub::Unpack& input, nub::SmartPtr<QlinkPacket>& out);
  // The next number of the process-wide counter (low 32 bits).
  static unsigned long long create_sn();

 private:
  nub::Pack pack_;
};

// The encoded bytes of one packet, as the request transports carry them.
class QlinkCodec {
 public:
  // Throws when the body cannot be encoded.
  QlinkCodec(CMD_CODE code, unsigned long long sn, const Message* msg);
  void encode(nub::Pack& pk) const;
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

class Qlink {
 public:
  // Requests that arrive over a connection; sn is the request's number,
  // which its answer carries.
  class Handler {
   public:
    virtual ~Handler() = default;
    virtual void onPull(Qlink* qlink, unsigned long long sn, const Pull& msg) = 0;
    virtual void onPush(Qlink* qlink, unsigned long long sn, const Push& msg) = 0;
    virtual void onBind(Qlink* qlink, unsigned long long sn, const Bind& msg) = 0;
    virtual void onUnbind(Qlink* qlink, unsigned long long sn, const Unbind& msg) = 0;
    virtual void onConnect(Qlink* qlink, unsigned long long sn, const Connect& msg) = 0;
    virtual void onDisconnect(Qlink* qlink, unsigned long long sn, const Disconnect& msg) = 0;
  };

  // status 0: answer arrived; -1 time-out; -2 connection gone.
  typedef void (*ConnectCallback)(int status, void* const& context, const Connect&, const ConnectAck&);
  typedef void (*DisconnectCallback)(int status, void* const& context, const Disconnect&, const DisconnectAck&);
  typedef void (*BindCallback)(int status, void* const& context, const Bind&, const BindAck&);
  typedef void (*UnbindCallback)(int status, void* const& context, const Unbind&, const UnbindAck&);
  typedef void (*PullCallback)(int status, void* const& context, const Pull&, const PullAck&);

  virtual ~Qlink() = default;

  virtual int reply(CMD_CODE code, unsigned long long sn, const Message& msg) = 0;
  virtual int push(const Push& msg) = 0;
  virtual int pull(const Pull& msg, void* context, PullCallback callback, int timeoutMs) = 0;
  virtual int bind(const Bind& msg, void* context, BindCallback callback, int timeoutMs) = 0;
  virtual int unbind(const Unbind& msg, void* context, UnbindCallback callback, int timeoutMs) = 0;
  virtual int connect(const Connect& msg, void* context, ConnectCallback callback, int timeoutMs) = 0;
  virtual int disconnect(const Disconnect& msg, void* context, DisconnectCallback callback, int timeoutMs) = 0;
  virtual int close() = 0;
  virtual int close(int code, const char* reason) = 0;
  virtual Handler* detach() = 0;
  virtual int keealive(int seconds) = 0;
  virtual int accept(Handler* handler, void* context) = 0;
};

class QlinkClient : public Qlink, public net::ClientHandler {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void onConnected(QlinkClient* client) = 0;
    virtual void onDisconnected(QlinkClient* client, int code, const char* reason) = 0;
  };

  // Callbacks of the asynchronous calls by connection id.
  typedef void (*PullAckCallback)(int status, void* const& context, const PullAck&);
  typedef void (*DisconnectAckCallback)(int status, void* const& context, const DisconnectAck&);

  explicit QlinkClient(Listener* listener);
  // Deletes a handler that is still accepted.
  ~QlinkClient() override;

  // Protocol operations on this client's own connection; called on the io
  // thread that owns it. Without a connection the requests return -2 and
  // never call back.
  int reply(CMD_CODE code, unsigned long long sn, const Message& msg) override;
  int push(const Push& msg) override;
  int pull(const Pull& msg, void* context, PullCallback callback, int timeoutMs) override;
  int bind(const Bind& msg, void* context, BindCallback callback, int timeoutMs) override;
  int unbind(const Unbind& msg, void* context, UnbindCallback callback, int timeoutMs) override;
  int connect(const Connect& msg, void* context, ConnectCallback callback, int timeoutMs) override;
  int disconnect(const Disconnect& msg, void* context, DisconnectCallback callback, int timeoutMs) override;
  int close() override;
  int close(int code, const char* reason) override;
  Handler* detach() override;
  int keealive(int seconds) override;
  int accept(Handler* handler, void* context) override;

  // The runtime's calls, on the connection's io thread.
  void onClose(net::Connection* connection, int code, const char* reason) override;
  void onConnected(net::Connection* connection) override;
  int onData(net::Connection* connection, const char* bytes, unsigned int size) override;
  void onHeartbeat(net::Connection* connection) override;

  // The connection served; null before it opens and after it closed.
  net::Connection* connection() const { return connection_; }
  Listener* listener() const { return listener_; }
  Handler* handler() const { return handler_; }

  // Calls by connection id, from any thread but the connection's io thread
  // for the synchronous forms. Results: 0 queued or answered, 1 not queued
  // or not encodable, -1 time-out, -2 connection gone, -3 not scheduled or
  // io busy, -4 connection id 0, -5 other failure.
  static int push(unsigned int connId, const Push& msg);
  static int pull(unsigned int connId, const Pull& msg, PullAck& answer, int timeoutMs);
  static int pull(unsigned int connId, const Pull& msg, void* context, PullAckCallback callback, int timeoutMs);
  static int pullAck(unsigned int connId, const PullAck& msg, unsigned long long sn);
  static int disconnect(unsigned int connId, const Disconnect& msg, void* context, DisconnectAckCallback callback,
                        int timeoutMs);
  static int bind(unsigned int connId, const Bind& msg, BindAck& answer, int timeoutMs);
  static int unbind(unsigned int connId, const Unbind& msg, UnbindAck& answer, int timeoutMs);

 protected:
  // Hands one whole packet to its receiver.
  virtual void dispatch(const QlinkPacket& packet);

 private:
  template <typename Request, typename Answer>
  int request(CMD_CODE code, const Request& msg, void* context,
              void (*callback)(int, void* const&, const Request&, const Answer&), int timeoutMs,
              const char* beginText);
  template <typename Answer>
  void complete(const QlinkPacket& packet, const char* missingText);

  net::Connection* connection_ = nullptr;
  Listener* listener_;
  Handler* handler_ = nullptr;
  void* handlerContext_ = nullptr;
};

// Server side: one QlinkClient per accepted connection, with the server as
// its listener.
class QlinkServer : public QlinkClient::Listener, public net::ServerHandler {
 public:
  class Handler {
   public:
    virtual ~Handler() = default;
  };

  QlinkServer() = default;
  ~QlinkServer() override = default;

  void addHandler(Handler* handler) { handler_ = handler; }
  unsigned short getPort() const { return port_; }

  net::ClientHandler* getClientHandler() override;
  void onListened(net::Listener* listener) override;
  void onClose(net::Listener* listener) override;
  void onError(net::Listener* listener, int code, const char* reason) override;
  void onConnected(QlinkClient* client) override;
  virtual void onDisconnected(QlinkClient* client, const char* reason);
  using QlinkClient::Listener::onDisconnected;

 protected:
  unsigned short port_ = 0;
  Handler* handler_ = nullptr;
};

}  // namespace qlink
