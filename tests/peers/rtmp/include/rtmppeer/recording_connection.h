// A TCP connection double for driving an RTMP connection's handlers without
// a socket: it records what is sent and reports a close once to the handler.
#pragma once

#include <string>
#include <vector>

#include "base/deps/net/net_handler.h"
#include "base/deps/net/net_manager.h"

namespace rtmppeer {

class RecordingConnection : public net::Connection {
 public:
  explicit RecordingConnection(net::ClientHandler* handler = nullptr, unsigned int id = 77)
      : handler_(handler), id_(id) {}

  std::string dump() const override { return "recording"; }
  int getSocket() override { return -1; }
  unsigned int getConnId() const override { return id_; }
  int type() const override { return 0; }
  int side() const override { return 1; }
  int status() const override { return closed ? 2 : 1; }
  unsigned short getPeerPort() const override { return 1935; }
  unsigned int getPeerIp() const override { return 0x0100007F; }
  unsigned short getLocalPort() const override { return 40000; }
  unsigned int getLocalIp() const override { return 0x0100007F; }
  uint64_t getRecvBytes() const override { return recvBytes; }
  uint64_t getSendBytes() const override { return sent.size(); }
  uint64_t getSentBytes() const override { return sent.size(); }
  void close() override { close(-11, "close"); }
  void close(int code, const char* reason) override {
    if (closed) return;
    closed = true;
    closeCode = code;
    closeReason = reason ? reason : "";
    if (handler_) handler_->onClose(this, code, reason);
  }
  unsigned int send(const char* data, unsigned int size) override {
    sent.append(data, size);
    writes.push_back(std::string(data, size));
    return 0;
  }
  unsigned int send(const std::string& data) override { return send(data.data(), static_cast<unsigned int>(data.size())); }
  void setBufferSize(int, int) override {}
  int getKeepaliveTimeout() override { return 0; }
  void setKeepaliveTimeout(int) override {}
  net::ClientHandler* getHandler() override { return handler_; }
  bool flush() override { return true; }

  // Offers bytes as the TCP layer does: the unread rest comes again with the
  // next read; a negative result closes with -5.
  int Receive(const std::string& bytes) {
    recvBytes += bytes.size();
    unread += bytes;
    if (closed || !handler_) return 0;
    const int used = handler_->onData(this, unread.data(), static_cast<unsigned int>(unread.size()));
    if (closed) return used;
    if (used < 0) {
      close(-5, "handle data happen error");
      return used;
    }
    unread.erase(0, static_cast<size_t>(used));
    return used;
  }

  std::string sent;
  std::vector<std::string> writes;
  std::string unread;
  uint64_t recvBytes = 0;
  bool closed = false;
  int closeCode = 0;
  std::string closeReason;

 private:
  net::ClientHandler* handler_;
  unsigned int id_;
};

}  // namespace rtmppeer
