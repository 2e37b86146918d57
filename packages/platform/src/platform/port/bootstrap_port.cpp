#include "platform/port/bootstrap_port.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <random>

#include "kvlog/log_fmt.h"
#include "platform/log_tag.h"
#include "platform/unix_address.h"

namespace platform {

namespace {


std::mutex g_folder_mutex;
bool g_folder_overridden = false;
std::optional<std::string> g_folder_override;

std::atomic<uint32_t> g_next_number{0x1103};

uint32_t NextNumber() { return g_next_number.fetch_add(4); }

int RemainingMs(std::chrono::steady_clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
  if (left <= 0) return 0;
  return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

std::string PathFor(const std::string& folder, const std::string& name) { return folder + "/" + name; }

}  // namespace

// ---- folder ----

std::string ServicePortFolderSetting() {
  {
    std::lock_guard<std::mutex> lock(g_folder_mutex);
    if (g_folder_overridden && g_folder_override) return *g_folder_override;
  }
  if (const char* env = std::getenv("PLATFORM_SERVICE_PORT_DIR"); env && *env) return env;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    return std::string(runtime) + "/corvane-ports";
  }
  return "/tmp/corvane-ports-" + std::to_string(::getuid());
}

std::string PrepareServicePortFolder(std::string* error) {
  const std::string folder = ServicePortFolderSetting();
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::string();
  };
  if (folder.empty()) return fail("no folder");
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return fail("cannot create " + folder + ": " + std::strerror(errno));
  }
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) return fail("cannot read " + folder);
  if (!S_ISDIR(st.st_mode)) return fail(folder + " is not a directory");
  if (st.st_uid != ::getuid()) return fail(folder + " belongs to another user");
  if ((st.st_mode & 0077) != 0) return fail(folder + " is open to other users");
  return folder;
}

ScopedServicePortFolder::ScopedServicePortFolder(std::optional<std::string> path) {
  std::lock_guard<std::mutex> lock(g_folder_mutex);
  had_previous_ = g_folder_overridden;
  previous_ = g_folder_override;
  g_folder_overridden = true;
  g_folder_override = std::move(path);
}

ScopedServicePortFolder::~ScopedServicePortFolder() {
  std::lock_guard<std::mutex> lock(g_folder_mutex);
  g_folder_overridden = had_previous_;
  g_folder_override = previous_;
}

// ---- send side ----

std::shared_ptr<SendPort> SendPort::ForName(const std::string& name) {
  if (!IsValidPortName(name)) return nullptr;
  static std::mutex mutex;
  static auto* ports = new std::map<std::string, std::weak_ptr<SendPort>>();
  std::lock_guard<std::mutex> lock(mutex);
  for (auto it = ports->begin(); it != ports->end();) {
    it = it->second.expired() ? ports->erase(it) : std::next(it);
  }
  if (auto existing = (*ports)[name].lock()) return existing;
  std::shared_ptr<SendPort> port(new SendPort(name, NextNumber()));
  (*ports)[name] = port;
  return port;
}

SendPort::SendPort(std::string name, uint32_t number) : name_(std::move(name)), number_(number) {}

SendPort::~SendPort() {
  if (fd_ >= 0) ::close(fd_);
}

PortSendResult SendPort::Connect(std::chrono::steady_clock::time_point deadline) {
  sockaddr_un addr{};
  const std::string folder = ServicePortFolderSetting();
  if (!FillUnixAddress(PathFor(folder, name_), &addr)) return PortSendResult::kPortDead;
  for (;;) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return PortSendResult::kTimedOut;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0) {
      fd_ = fd;
      return PortSendResult::kSent;
    }
    const int err = errno;
    ::close(fd);
    // A full backlog: the receiver is alive but behind.
    if (err == EAGAIN || err == EINTR) {
      if (RemainingMs(deadline) == 0) return PortSendResult::kTimedOut;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    return PortSendResult::kPortDead;
  }
}

PortSendResult SendPort::Send(uint32_t msgid, const std::string& replyName, const std::vector<PortData>& blocks,
                              std::chrono::steady_clock::time_point deadline) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (dead_) return PortSendResult::kPortDead;
  const std::vector<uint8_t> header = EncodePortMessageHeader(msgid, replyName, blocks);
  if (header.empty()) return PortSendResult::kTimedOut;
  if (fd_ < 0) {
    const PortSendResult connected = Connect(deadline);
    if (connected == PortSendResult::kPortDead) dead_ = true;
    if (connected != PortSendResult::kSent) return connected;
  }
  std::vector<uint32_t> lengths(blocks.size());
  std::vector<iovec> iov;
  iov.reserve(1 + 2 * blocks.size());
  iov.push_back({const_cast<uint8_t*>(header.data()), header.size()});
  for (size_t i = 0; i < blocks.size(); ++i) {
    lengths[i] = static_cast<uint32_t>(blocks[i].size());
    iov.push_back({&lengths[i], sizeof(uint32_t)});
    if (blocks[i].size() > 0) iov.push_back({const_cast<uint8_t*>(blocks[i].data()), blocks[i].size()});
  }
  size_t index = 0;
  size_t sent_any = 0;
  while (index < iov.size()) {
    msghdr msg{};
    msg.msg_iov = &iov[index];
    msg.msg_iovlen = std::min<size_t>(iov.size() - index, 512);
    const ssize_t n = ::sendmsg(fd_, &msg, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{fd_, POLLOUT, 0};
        const int ms = RemainingMs(deadline);
        if (ms > 0 && ::poll(&p, 1, ms) > 0) {
          if (p.revents & (POLLERR | POLLHUP)) {
            dead_ = true;
            return PortSendResult::kPortDead;
          }
          continue;
        }
        // Gave up mid-stream: the receiver would read a torn message, so
        // this connection ends and the next send opens a new one.
        if (sent_any > 0) {
          ::close(fd_);
          fd_ = -1;
        }
        return PortSendResult::kTimedOut;
      }
      dead_ = true;
      return PortSendResult::kPortDead;
    }
    sent_any += static_cast<size_t>(n);
    size_t left = static_cast<size_t>(n);
    while (left > 0 && index < iov.size()) {
      if (left >= iov[index].iov_len) {
        left -= iov[index].iov_len;
        ++index;
      } else {
        iov[index].iov_base = static_cast<uint8_t*>(iov[index].iov_base) + left;
        iov[index].iov_len -= left;
        left = 0;
      }
    }
  }
  return PortSendResult::kSent;
}

// ---- receive side ----

std::shared_ptr<ReceivePort> ReceivePort::RegisterService(const std::string& name) {
  if (!IsValidPortName(name)) return nullptr;
  std::string error;
  const std::string folder = PrepareServicePortFolder(&error);
  if (folder.empty()) {
    KVLOGE(kLogTag, "service port folder unusable: {}", error);
    return nullptr;
  }
  const std::string path = PathFor(folder, name);
  sockaddr_un addr{};
  if (!FillUnixAddress(path, &addr)) return nullptr;
  const std::string lock_path = path + ".lock";
  const int lock_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock_fd < 0) return nullptr;
  if (::flock(lock_fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(lock_fd);
    return nullptr;
  }
  // The lock is ours: a socket left by a process that died goes.
  ::unlink(path.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd, 64) != 0) {
    if (fd >= 0) ::close(fd);
    ::close(lock_fd);
    return nullptr;
  }
  return std::shared_ptr<ReceivePort>(new ReceivePort(name, path, fd, lock_fd));
}

std::shared_ptr<ReceivePort> ReceivePort::Create() {
  static std::atomic<uint32_t> counter{0};
  std::random_device rd;
  char suffix[16];
  std::snprintf(suffix, sizeof(suffix), "%08x", static_cast<unsigned>(rd()));
  const std::string name =
      "p" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + "-" + suffix;
  return RegisterService(name);
}

ReceivePort::ReceivePort(std::string name, std::string path, int listen_fd, int lock_fd)
    : name_(std::move(name)), path_(std::move(path)), number_(NextNumber()), listen_fd_(listen_fd), lock_fd_(lock_fd) {}

ReceivePort::~ReceivePort() { Invalidate(); }

void ReceivePort::SetDelegate(std::weak_ptr<PortDelegate> delegate) {
  std::lock_guard<std::mutex> lock(mutex_);
  delegate_ = std::move(delegate);
}

std::weak_ptr<PortDelegate> ReceivePort::Delegate() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return delegate_;
}

bool ReceivePort::IsValid() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return listen_fd_ >= 0;
}

void ReceivePort::ScheduleIn(SerialQueue* loop) {
  if (loop == nullptr) return;
  StopServing();
  std::lock_guard<std::mutex> lock(mutex_);
  if (listen_fd_ < 0) return;
  if (::pipe2(wake_fds_, O_CLOEXEC | O_NONBLOCK) != 0) return;
  loop_ = loop;
  delivering_ = std::make_shared<std::atomic<bool>>(true);
  stop_ = false;
  thread_ = std::thread(&ReceivePort::Serve, this);
}

void ReceivePort::RemoveFrom(SerialQueue* loop) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (loop_ != loop) return;
  }
  StopServing();
}

void ReceivePort::StopServing() {
  std::thread thread;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (delivering_) *delivering_ = false;
    delivering_.reset();
    loop_ = nullptr;
    stop_ = true;
    if (wake_fds_[1] >= 0) {
      const char c = 1;
      (void)!::write(wake_fds_[1], &c, 1);
    }
    thread = std::move(thread_);
  }
  if (thread.joinable()) {
    if (thread.get_id() == std::this_thread::get_id()) {
      thread.detach();
    } else {
      thread.join();
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  for (int& fd : wake_fds_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

void ReceivePort::Invalidate() {
  StopServing();
  std::lock_guard<std::mutex> lock(mutex_);
  if (listen_fd_ >= 0) {
    ::close(listen_fd_);
    listen_fd_ = -1;
    // Unlinked while the lock is still held, so a new holder's socket stays.
    ::unlink(path_.c_str());
  }
  if (lock_fd_ >= 0) {
    ::close(lock_fd_);
    lock_fd_ = -1;
  }
  delegate_.reset();
}

void ReceivePort::Serve() {
  struct Connection {
    int fd;
    PortMessageReader reader;
  };
  std::vector<std::unique_ptr<Connection>> connections;
  int listen_fd;
  int wake_fd;
  SerialQueue* loop;
  std::shared_ptr<std::atomic<bool>> delivering;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    listen_fd = listen_fd_;
    wake_fd = wake_fds_[0];
    loop = loop_;
    delivering = delivering_;
  }
  std::vector<uint8_t> chunk(256 * 1024);
  auto drop = [&](size_t i, const std::string& why) {
    if (!why.empty()) KVLOGE(kLogTag, "port {}: dropping a connection, {}", name_, why);
    ::close(connections[i]->fd);
    connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
  };
  while (!stop_) {
    std::vector<pollfd> fds;
    fds.push_back({wake_fd, POLLIN, 0});
    fds.push_back({listen_fd, POLLIN, 0});
    for (const auto& c : connections) fds.push_back({c->fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (stop_) break;
    if (fds[1].revents & POLLIN) {
      for (;;) {
        const int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) break;
        ucred cred{};
        socklen_t len = sizeof(cred);
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::getuid()) {
          KVLOGE(kLogTag, "port {}: refusing a connection of another user", name_);
          ::close(fd);
          continue;
        }
        connections.push_back(std::make_unique<Connection>(Connection{fd, {}}));
      }
    }
    // Connections were polled in order from index 2; new ones come after.
    for (size_t i = fds.size(); i-- > 2;) {
      if (fds[i].revents == 0) continue;
      const size_t ci = i - 2;
      Connection& c = *connections[ci];
      bool closed = false;
      std::string error;
      for (;;) {
        const ssize_t n = ::read(c.fd, chunk.data(), chunk.size());
        if (n > 0) {
          c.reader.Append(chunk.data(), static_cast<size_t>(n));
          continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) closed = true;
        break;
      }
      for (;;) {
        RawPortMessage raw;
        const auto status = c.reader.Next(&raw, &error);
        if (status != PortMessageReader::Status::kMessage) break;
        auto message = std::make_shared<PortMessage>();
        message->msgid = raw.msgid;
        if (!raw.replyName.empty()) message->sendPort = SendPort::ForName(raw.replyName);
        for (auto& block : raw.blocks) message->components.push_back(PortData::Own(std::move(block)));
        std::weak_ptr<PortDelegate> delegate = Delegate();
        loop->Async([delegate, message, delivering] {
          if (!delivering->load()) return;
          if (auto d = delegate.lock()) d->HandlePortMessage(*message);
        });
      }
      if (!error.empty()) {
        drop(ci, error);
      } else if (closed) {
        drop(ci, c.reader.HasPartial() ? "the message ended early" : "");
      }
    }
  }
  for (auto& c : connections) ::close(c->fd);
}

}  // namespace platform
