// Per-request trapping of X protocol errors. Xlib's default error handler
// ends the process, and windows of other programs may vanish between two
// requests; while a trap lives on a thread, errors of requests made on that
// thread are recorded instead. Errors outside any trap are logged and ignored.
#pragma once

typedef struct _XDisplay Display;

namespace platform {
namespace x11 {

// Installs the process's X error handler (idempotent).
void InstallErrorHandler();

// XOpenDisplay with the error handler installed and a connection-loss exit
// handler that logs instead of ending the process: a lost server makes the
// connection's later calls fail, nothing more. nullptr when no server answers.
Display* OpenDisplay(const char* name);

// Whether the server speaks RandR 1.5 or later (monitors).
bool HasRandrMonitors(Display* display);

class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Waits for the replies of every request so far; the first error code
  // caught since construction (or the last Sync), 0 when none.
  int Sync();
  // The first error code caught so far without a round trip.
  int error() const { return error_; }

 private:
  friend struct TrapAccess;
  Display* display_;
  int error_ = 0;
  ErrorTrap* outer_;
};

}  // namespace x11
}  // namespace platform
