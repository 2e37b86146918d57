#include "x11rig/cut_relay.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace x11rig {

namespace {

// The abstract socket of display number `number`, as Xlib looks it up.
sockaddr_un AbstractAddress(int number, socklen_t& length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  std::memcpy(address.sun_path + 1, path.data(), path.size());
  length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size());
  return address;
}

// One read with the descriptors that came with it.
struct Chunk {
  uint8_t bytes[65536];
  ssize_t size = 0;
  std::vector<int> fds;
};

void Receive(int fd, Chunk& chunk) {
  iovec io{chunk.bytes, sizeof chunk.bytes};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 16)];
  msghdr message{};
  message.msg_iov = &io;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  chunk.fds.clear();
  chunk.size = ::recvmsg(fd, &message, MSG_CMSG_CLOEXEC);
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
    const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (size_t i = 0; i < count; ++i) {
      int passed = -1;
      std::memcpy(&passed, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
      chunk.fds.push_back(passed);
    }
  }
}

// The chunk's bytes on, its descriptors with the first of them; then closed here.
bool Pass(int fd, Chunk& chunk) {
  const uint8_t* data = chunk.bytes;
  size_t size = size_t(chunk.size);
  bool ok = true;
  while (ok && size > 0) {
    iovec io{const_cast<uint8_t*>(data), size};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 16)];
    msghdr message{};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    if (!chunk.fds.empty()) {
      message.msg_control = control;
      message.msg_controllen = CMSG_SPACE(sizeof(int) * chunk.fds.size());
      cmsghdr* c = CMSG_FIRSTHDR(&message);
      c->cmsg_level = SOL_SOCKET;
      c->cmsg_type = SCM_RIGHTS;
      c->cmsg_len = CMSG_LEN(sizeof(int) * chunk.fds.size());
      std::memcpy(CMSG_DATA(c), chunk.fds.data(), sizeof(int) * chunk.fds.size());
    }
    const ssize_t n = ::sendmsg(fd, &message, MSG_NOSIGNAL);
    if (n <= 0) ok = false;
    for (int passed : chunk.fds) ::close(passed);
    chunk.fds.clear();
    if (n > 0) {
      data += n;
      size -= size_t(n);
    }
  }
  return ok;
}

// One relayed connection.
struct Pair {
  int client = -1;
  int server = -1;
  uint8_t order = 0;           // the client's byte-order byte, 'l' or 'B'
  std::vector<uint8_t> head;   // the first 8 bytes of the server's reply
  size_t reply_size = 0;       // the whole set-up reply, once known
  size_t passed = 0;           // reply bytes passed on so far
  int writes = 0;              // the client's writes passed on after the set-up
  bool set_up() const { return reply_size != 0 && passed >= reply_size; }
};

void Close(Pair& pair) {
  if (pair.client >= 0) ::close(pair.client);
  if (pair.server >= 0) ::close(pair.server);
  pair.client = pair.server = -1;
}

}  // namespace

CutRelay::CutRelay(const std::string& server_display, int writes_after_set_up)
    : writes_after_set_up_(writes_after_set_up) {
  const int server_number = std::atoi(server_display.c_str() + (server_display.empty() ? 0 : 1));
  socklen_t length = 0;
  const sockaddr_un server = AbstractAddress(server_number, length);
  server_socket_.assign(reinterpret_cast<const char*>(&server), length);
  for (int number = 600; number < 1000 && listener_ < 0; ++number) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    const sockaddr_un address = AbstractAddress(number, length);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && ::listen(fd, 16) == 0) {
      listener_ = fd;
      display_ = ":" + std::to_string(number);
    } else {
      ::close(fd);
    }
  }
  if (listener_ < 0 || ::pipe2(wake_, O_CLOEXEC) != 0) return;
  thread_ = std::thread([this] { Run(); });
}

CutRelay::~CutRelay() {
  if (thread_.joinable()) {
    const char byte = 0;
    [[maybe_unused]] ssize_t n = ::write(wake_[1], &byte, 1);
    thread_.join();
  }
  for (int fd : {listener_, wake_[0], wake_[1]})
    if (fd >= 0) ::close(fd);
}

void CutRelay::Run() {
  std::vector<Pair> pairs;
  bool gone = false;
  Chunk chunk;
  for (;;) {
    std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
    for (const Pair& p : pairs) {
      fds.push_back({p.client, POLLIN, 0});
      fds.push_back({p.server, POLLIN, 0});
    }
    if (::poll(fds.data(), fds.size(), -1) < 0) continue;
    if (fds[0].revents) return;
    // A connection accepted now is read from in the next round.
    const size_t polled = pairs.size();
    if (fds[1].revents & POLLIN) {
      Pair pair;
      pair.client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (gone) {
        Close(pair);
        continue;
      }
      pair.server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (pair.client >= 0 && pair.server >= 0 &&
          ::connect(pair.server, reinterpret_cast<const sockaddr*>(server_socket_.data()),
                    socklen_t(server_socket_.size())) == 0) {
        pairs.push_back(pair);
      } else {
        Close(pair);
      }
    }
    for (size_t i = 0; i < polled && !gone; ++i) {
      Pair& p = pairs[i];
      const pollfd& from_client = fds[2 + 2 * i];
      const pollfd& from_server = fds[3 + 2 * i];
      bool end = false;
      if (from_client.revents) {
        Receive(p.client, chunk);
        if (chunk.size <= 0) {
          end = true;
        } else if ((writes_after_set_up_ == kBeforeSetUpReply && p.order == 0) ||
                   (p.set_up() && p.writes++ == writes_after_set_up_)) {
          // The server "goes" for every client.
          for (int passed : chunk.fds) ::close(passed);
          gone = true;
          break;
        } else {
          if (p.order == 0) p.order = chunk.bytes[0];
          end = !Pass(p.server, chunk);
        }
      }
      if (!end && from_server.revents) {
        Receive(p.server, chunk);
        if (chunk.size <= 0) {
          end = true;
        } else {
          for (ssize_t k = 0; k < chunk.size && p.head.size() < 8; ++k) p.head.push_back(chunk.bytes[k]);
          if (p.reply_size == 0 && p.head.size() == 8) {
            // Bytes 6 and 7: the length of the rest in 4-byte units.
            const unsigned units = p.order == 'B' ? (p.head[6] << 8) | p.head[7] : p.head[6] | (p.head[7] << 8);
            p.reply_size = 8 + 4 * size_t(units);
          }
          p.passed += size_t(chunk.size);
          end = !Pass(p.client, chunk);
        }
      }
      if (end) Close(p);
    }
    if (gone) {
      for (Pair& p : pairs) {
        if (p.client >= 0) ++cuts_;
        Close(p);
      }
    }
    for (size_t i = pairs.size(); i-- > 0;) {
      if (pairs[i].client < 0) pairs.erase(pairs.begin() + long(i));
    }
  }
}

}  // namespace x11rig
