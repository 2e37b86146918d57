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
// handler that does not end the process: the call that finds the server gone
// returns failing, the connection counts as lost from then on, the loss is
// logged and the display-server listeners hear of it (display_server.h).
// Xlib must get no more requests on a lost connection (its output buffer is
// never emptied again, and a full one makes request macros write through a
// null pointer): owners check ConnectionLost before each request and only
// close it. nullptr when no server answers.
Display* OpenDisplay(const char* name);

// True once a call on a connection from OpenDisplay found its server gone.
bool ConnectionLost(Display* display);

// XCloseDisplay for a connection from OpenDisplay. A lost one is kept as it
// is, open, to the end of the process.
void CloseDisplay(Display* display);

// Whether the server speaks RandR 1.5 or later (monitors).
bool HasRandrMonitors(Display* display);

class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Waits for the replies of every request so far; the first error code
  // caught since construction (or the last Sync), 0 when none. Never 0 on a
  // lost connection, which gets no request from it.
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
