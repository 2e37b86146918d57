#include "platform/system_notifications.h"

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "kvlog/log_fmt.h"
#include "platform/log_tag.h"
#include "platform/unix_address.h"
#include "platform/backend.h"

namespace platform {

namespace {

const char kSocketSuffix[] = ".sock";

// A directory only the user can enter: made 0700 when missing, its mode
// narrowed when it is ours; anything else (a link, another user's) refused.
bool EnsurePrivateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    KVLOGW(kLogTag, "cannot make {}: {}", path, std::strerror(errno));
    return false;
  }
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
    KVLOGW(kLogTag, "{} is not a folder of this user, notifications off", path);
    return false;
  }
  if ((st.st_mode & 07777) != 0700 && ::chmod(path.c_str(), 0700) != 0) {
    KVLOGW(kLogTag, "cannot make {} private: {}", path, std::strerror(errno));
    return false;
  }
  return true;
}

bool ValidName(const std::string& name) {
  return !name.empty() && name.size() <= SystemNotificationCenter::kMaxNameLength;
}

class NotificationRelay : public SystemNotificationCenter {
 public:
  explicit NotificationRelay(std::string folder) : folder_(std::move(folder)), usable_(EnsurePrivateFolder(folder_)) {}

  ~NotificationRelay() override {
    if (thread_.joinable()) {
      const uint64_t one = 1;
      (void)!::write(wake_, &one, sizeof(one));
      thread_.join();
    }
    if (socket_ >= 0) {
      ::close(socket_);
      ::unlink(socket_path_.c_str());
    }
    if (wake_ >= 0) ::close(wake_);
  }

  bool usable() const { return usable_; }
  std::string Name() const override { return "relay"; }

  bool AddObserver(void* observer, const std::string& name, Callback callback) override {
    if (!ValidName(name) || !callback) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!StartListening()) return false;
    auto entry = std::make_shared<Entry>();
    entry->observer = observer;
    entry->name = name;
    entry->callback = std::move(callback);
    entries_.push_back(std::move(entry));
    return true;
  }

  void RemoveObserver(void* observer, const std::string& name) override {
    Remove([&](const Entry& e) { return e.observer == observer && e.name == name; });
  }

  void RemoveEveryObserver(void* observer) override {
    Remove([&](const Entry& e) { return e.observer == observer; });
  }

  bool Post(const std::string& name) override {
    if (!ValidName(name) || !usable_) return false;
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir) return false;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      ::closedir(dir);
      return false;
    }
    const std::size_t suffix = sizeof(kSocketSuffix) - 1;
    while (dirent* item = ::readdir(dir)) {
      const std::string file = item->d_name;
      if (file.size() <= suffix || file.compare(file.size() - suffix, suffix, kSocketSuffix) != 0) continue;
      SendTo(fd, folder_ + "/" + file, name);
    }
    ::close(fd);
    ::closedir(dir);
    return true;
  }

 private:
  struct Entry {
    void* observer = nullptr;
    std::string name;
    Callback callback;
    bool removed = false;
  };

  // Under mutex_.
  bool StartListening() {
    if (socket_ >= 0) return true;
    if (!usable_) return false;
    const std::string path = folder_ + "/" + std::to_string(::getpid()) + kSocketSuffix;
    sockaddr_un addr;
    if (!FillUnixAddress(path, &addr)) {
      KVLOGW(kLogTag, "notification relay path too long: {}", path);
      return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int rc = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    if (rc != 0 && errno == EADDRINUSE) {
      // Left by an ended process of the same pid.
      ::unlink(path.c_str());
      rc = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    }
    const int wake = rc == 0 ? ::eventfd(0, EFD_CLOEXEC) : -1;
    if (wake < 0) {
      KVLOGW(kLogTag, "notification relay cannot listen on {}: {}", path, std::strerror(errno));
      if (rc == 0) ::unlink(path.c_str());
      ::close(fd);
      return false;
    }
    socket_ = fd;
    wake_ = wake;
    socket_path_ = path;
    thread_ = std::thread([this] { Run(); });
    relay_thread_ = thread_.get_id();
    return true;
  }

  void SendTo(int fd, const std::string& path, const std::string& name) {
    sockaddr_un addr;
    struct stat before {};
    if (!FillUnixAddress(path, &addr) || ::lstat(path.c_str(), &before) != 0 || !S_ISSOCK(before.st_mode)) return;
    if (::sendto(fd, name.data(), name.size(), MSG_DONTWAIT | MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&addr),
                 sizeof(addr)) >= 0) {
      return;
    }
    if (errno == ECONNREFUSED) {
      // Nobody listens there any more; remove it unless a new one took its place.
      struct stat now {};
      if (::lstat(path.c_str(), &now) == 0 && now.st_ino == before.st_ino) ::unlink(path.c_str());
      return;
    }
    KVLOGD(kLogTag, "notification {} not sent to {}: {}", name, path, std::strerror(errno));
  }

  void Run() {
    char buffer[kMaxNameLength + 1];
    pollfd fds[2] = {{socket_, POLLIN, 0}, {wake_, POLLIN, 0}};
    for (;;) {
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents != 0) return;
      // MSG_TRUNC gives the datagram's whole length: longer ones are dropped.
      const ssize_t n = ::recv(socket_, buffer, sizeof(buffer), MSG_TRUNC | MSG_DONTWAIT);
      if (n <= 0) continue;
      if (static_cast<std::size_t>(n) > kMaxNameLength) {
        KVLOGD(kLogTag, "notification relay dropped a datagram of {} bytes", n);
        continue;
      }
      Deliver(std::string(buffer, static_cast<std::size_t>(n)));
    }
  }

  void Deliver(const std::string& name) {
    std::lock_guard<std::mutex> dispatching(dispatch_mutex_);
    std::vector<std::shared_ptr<Entry>> matched;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (const auto& e : entries_) {
        if (e->name == name) matched.push_back(e);
      }
    }
    for (const auto& e : matched) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (e->removed) continue;
      }
      e->callback(e->observer, name);
    }
  }

  template <typename Pred>
  void Remove(Pred pred) {
    bool on_relay_thread = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      on_relay_thread = relay_thread_ == std::this_thread::get_id();
    }
    // From a callback the relay thread holds dispatch_mutex_ already. Never
    // wait for it while holding mutex_: the relay takes them the other way.
    std::unique_lock<std::mutex> dispatching(dispatch_mutex_, std::defer_lock);
    if (!on_relay_thread) dispatching.lock();
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (pred(**it)) {
        (*it)->removed = true;
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
  }

  const std::string folder_;
  const bool usable_;
  std::mutex dispatch_mutex_;  // held by the relay thread while it calls back
  std::mutex mutex_;
  std::vector<std::shared_ptr<Entry>> entries_;
  int socket_ = -1;
  int wake_ = -1;
  std::string socket_path_;
  std::thread thread_;
  std::thread::id relay_thread_;
};

struct DefaultSlot {
  std::mutex mutex;
  std::shared_ptr<SystemNotificationCenter>* center = nullptr;
  pid_t owner = 0;
};

DefaultSlot& TheSlot() {
  static DefaultSlot* slot = new DefaultSlot;  // callbacks may still run at exit
  return *slot;
}

}  // namespace

std::string UserRuntimeFolder() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && xdg[0] == '/') return xdg;
  const std::string fallback = "/tmp/corvane-runtime-" + std::to_string(::geteuid());
  EnsurePrivateFolder(fallback);
  return fallback;
}

std::string NotificationRelayFolder() { return UserRuntimeFolder() + "/corvane-notify"; }

std::shared_ptr<SystemNotificationCenter> MakeNotificationRelay(const std::string& folder) {
  return std::make_shared<NotificationRelay>(folder);
}

std::shared_ptr<SystemNotificationCenter> SystemNotificationCenter::Default() {
  DefaultSlot& slot = TheSlot();
  std::lock_guard<std::mutex> lock(slot.mutex);
  // A forked child has no copy of its parent's relay thread: it gets a centre
  // of its own and leaves the parent's alone (never destroyed here).
  if (!slot.center || slot.owner != ::getpid()) {
    const std::vector<BackendBuilder<SystemNotificationCenter>> builders = {
        {"relay", [] { return 1; },
         []() -> std::shared_ptr<SystemNotificationCenter> {
           auto relay = std::make_shared<NotificationRelay>(NotificationRelayFolder());
           return relay->usable() ? relay : nullptr;
         }}};
    slot.center = new std::shared_ptr<SystemNotificationCenter>(
        ChooseBackend<SystemNotificationCenter>("SYSTEM_NOTIFICATIONS", builders));
    slot.owner = ::getpid();
  }
  return *slot.center;
}

}  // namespace platform
