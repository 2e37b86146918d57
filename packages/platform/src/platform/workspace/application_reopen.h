// The application's answer to a reopen request (a click on its icon in the
// system's application bar while it runs). Simulated only: nothing on Linux
// sends such a request, so tests fire them with Reopen(). The handler stands
// in for the application delegate's reopen method: a program may add one or
// replace the one there.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class ApplicationReopen {
 public:
  // True lets the system go on with its usual reopen handling.
  using Handler = std::function<bool()>;

  // The process's hook; null when no back end is available.
  static std::shared_ptr<ApplicationReopen> Default();

  virtual ~ApplicationReopen() = default;
  virtual std::string Name() const = 0;

  virtual bool HasHandler() const = 0;
  // Installs the handler in place of the present one and returns that one
  // (empty when there was none: then the handler is added).
  virtual Handler ReplaceHandler(Handler handler) = 0;
  // Adds the handler; false when one is there already or it is empty.
  virtual bool AddHandler(Handler handler) = 0;
  // A reopen request as the system sends it, on the calling thread: the
  // handler's answer, or true when there is no handler.
  virtual bool Reopen(bool has_visible_windows) = 0;
};

}  // namespace platform
