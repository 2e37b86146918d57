// System-wide named notifications: a post reaches the observers of that name
// in every process of the user, this one included. A notification is a name
// only: no object, no payload. The relay back end keeps one datagram socket
// per observing process in a private folder (0700) of the user's runtime
// directory; a post sends the name to every socket there. Names longer than
// kMaxNameLength bytes are neither sent nor delivered.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class SystemNotificationCenter {
 public:
  // Runs on the relay's own thread; observer is the key given to AddObserver.
  using Callback = std::function<void(void* observer, const std::string& name)>;
  static constexpr std::size_t kMaxNameLength = 255;

  // The process's centre (a forked child gets its own); null when no back end
  // is available.
  static std::shared_ptr<SystemNotificationCenter> Default();

  virtual ~SystemNotificationCenter() = default;
  virtual std::string Name() const = 0;

  // False when the name is empty or too long or the relay cannot listen. The
  // same observer and name twice deliver twice.
  virtual bool AddObserver(void* observer, const std::string& name, Callback callback) = 0;
  // Once these return no call of the removed callbacks runs or starts, except
  // the one they are called from. Callbacks must not wait for a thread that
  // removes observers.
  virtual void RemoveObserver(void* observer, const std::string& name) = 0;
  virtual void RemoveEveryObserver(void* observer) = 0;
  // Delivered later, on each observing process's relay thread. False when
  // the name is empty or too long or the folder is unusable.
  virtual bool Post(const std::string& name) = 0;
};

// The user's runtime folder: XDG_RUNTIME_DIR when it names an absolute path,
// else "/tmp/corvane-runtime-<uid>" (made 0700 and owned by the user).
std::string UserRuntimeFolder();
// The relay's folder: "corvane-notify" in the runtime folder.
std::string NotificationRelayFolder();
// A relay over the given folder, made 0700 when missing; a folder that is not
// a directory owned by the user is refused (the relay then neither posts nor
// listens).
std::shared_ptr<SystemNotificationCenter> MakeNotificationRelay(const std::string& folder);

}  // namespace platform
