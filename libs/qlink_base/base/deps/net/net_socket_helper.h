// A thin layer over one IPv4 socket descriptor: every failure becomes a
// nub::Exception naming the operation; would-block and interrupted calls
// are no errors.
#pragma once

#include <list>
#include <string>

namespace net {

// true unless the address is 0xFFFFFFFF.
bool valid_addr(unsigned int addr);
// inet_addr of the text: network order, 0xFFFFFFFF when not dotted.
unsigned int aton_addr(const char* text);
unsigned int aton_addr(const std::string& text);
std::string addr_ntoa(unsigned int addr);

class SocketHelper {
 public:
  // State flags; the low byte holds the events selected in the selector.
  enum {
    FLAG_SEL_READ = 0x1,
    FLAG_SEL_WRITE = 0x2,
    FLAG_REGISTERED = 0x100,
    FLAG_CONNECTED = 0x200,
    FLAG_NONBLOCKING = 0x400,
    FLAG_LISTENING = 0x800,
    FLAG_SEND_SHUT = 0x1000,
    FLAG_RECV_SHUT = 0x2000,
    FLAG_SENT = 0x4000,
    FLAG_RECEIVED = 0x8000,
  };
  // Socket types of socket().
  enum { TYPE_STREAM = 1, TYPE_DATAGRAM = 2 };

  SocketHelper();
  virtual ~SocketHelper();
  SocketHelper(const SocketHelper&) = delete;
  SocketHelper& operator=(const SocketHelper&) = delete;

  void close();
  void attach(int fd);
  // Forgets the descriptor without closing it.
  int detach();
  bool isValid() const { return fd_ != -1; }
  int getSocket() const { return fd_; }
  void socket(int type);
  void initialize() {}
  void finalize() {}
  std::list<unsigned int> getLocalIps() const { return {}; }
  static void soclose(int fd);

  unsigned int getFlags() const { return flags_; }
  void setFlags(unsigned int bits) { flags_ |= bits; }
  void clearFlags(unsigned int bits) { flags_ &= ~bits; }
  bool checkFlags(unsigned int bits) const { return (flags_ & bits) == bits; }

  int getLastError() const;
  static bool isIgnoreError(int error);
  static bool isIgnoreAcceptError(int error);
  static bool isIgnoreConnect(int error);
  static int howShutdown(int how);

  void setBlocking(bool blocking);
  void setReuse();
  void setReusePort() {}
  void setNoDelay() {}
  // Writes to a closed peer end in an error return instead of SIGPIPE
  // (every send here passes MSG_NOSIGNAL where SO_NOSIGPIPE is missing).
  void setIngoreSignal_SIGPIPE();
  int getSendBuffer() const;
  int getRecvBuffer() const;
  void setSendBuffer(int size);
  void setRecvBuffer(int size);
  // 0xFFFFFFFF for a listening socket, else the bytes ready to read.
  unsigned int getAvailBytes() const;
  bool getSockopt(int level, int option, void* value, int* length) const;
  bool setSockopt(int level, int option, const void* value, int length);
  bool ioctl(long request, unsigned int* arg) const;

  // Addresses in network order, ports in host order.
  unsigned int getLocal(unsigned short* port) const;
  unsigned int getPeer(unsigned short* port) const;

  void bind(unsigned short port, unsigned int addr);
  // A null or empty text binds to any address.
  void bind(unsigned short port, const char* addr);
  void bind(unsigned short port, const std::string& addr);
  void listen();
  // -1 when nothing can be accepted now (try again later).
  int accept(unsigned int* addr, unsigned short* port);
  int accept(std::string* addr, unsigned short* port);
  // For a bound datagram socket: takes the first datagram and returns a new
  // socket on the same local address connected to its sender; -1 when no
  // datagram was there to take.
  int acceptfrom(std::string* first, unsigned int* addr, unsigned short* port);

  // Non-blocking connect: true when it completed at once, false while in
  // progress.
  bool connect(unsigned int addr, unsigned short port);
  std::string completeNonblockingConnect();
  // Waits up to timeoutMs for the connect to complete: false when it did not.
  bool connect(unsigned int addr, unsigned short port, int timeoutMs);
  // poll for events (1 readable, 2 writable): the ready ones, 0 on time-out,
  // -1 when interrupted.
  int waitEvent(int events, int timeoutMs);

  int recv(char* buf, int len);
  int send(const char* buf, int len);
  int sendto(const void* data, unsigned long len, unsigned int addr, unsigned short port);
  int sendto(const void* data, unsigned long len, void* sockaddr, int addrlen);
  // flags as recvfrom(2) takes them (MSG_TRUNC returns a datagram's full length).
  int recvfrom(void* buf, unsigned long len, void* sockaddr, int* addrlen, int flags = 0);

  // Bit 1 the receiving side, bit 2 the sending side.
  int shutdown(int how);

 private:
  unsigned int flags_;
  int fd_;
};

}  // namespace net
