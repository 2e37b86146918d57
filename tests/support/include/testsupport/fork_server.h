// A test binary as a fork server: loaded once (shared libraries, static
// initialisers, test registration), it forks a process for each test case
// that kv_fork_client runs through it, instead of the case loading the whole
// binary again. Both ends include this header; the server part lives in
// testsupport (fork_server.cpp) and takes over main() through --wrap=main.
//
// A client connects to the server's abstract unix socket (SOCK_SEQPACKET),
// sends one request and reads replies:
//   request  'C' cwd NUL arg0 NUL arg1 NUL ...   with fds 0, 1, 2 attached
//            'K' <int signal>                     forwards a signal to the case
//            'Q'                                  the server stops accepting
//   reply    'P' <pid_t>                          the case process started
//            'S' <int wait status>                the case process ended
// A client that goes away takes its case with it (SIGKILL to its group).
#pragma once

#include <string>
#include <vector>

namespace testsupport::fork_server {

// The abstract socket name a server listens on.
inline constexpr const char* kNameVar = "KV_TEST_FORK_SERVER";
// The file descriptor on which a starting server reports one byte.
inline constexpr const char* kReadyVar = "KV_TEST_FORK_SERVER_READY";
// Milliseconds a server without cases or clients waits before it ends.
inline constexpr const char* kIdleVar = "KV_TEST_FORK_SERVER_IDLE_MS";
inline constexpr int kDefaultIdleMs = 10000;

// Ready bytes: listening; another server holds the name; cannot serve.
inline constexpr char kReady = 'R';
inline constexpr char kTaken = 'B';
inline constexpr char kCannot = 'X';

inline constexpr char kRequestCase = 'C';
inline constexpr char kRequestSignal = 'K';
inline constexpr char kRequestQuit = 'Q';
inline constexpr char kReplyPid = 'P';
inline constexpr char kReplyStatus = 'S';

inline constexpr size_t kMaxMessage = 60 * 1024;

// Runs the server named by kNameVar. Returns true in a forked case process,
// with the case's arguments in args (main() then runs as usual); false in the
// server when it has ended, with its exit code in exit_code.
bool Serve(const char* name, std::vector<std::string>& args, int& exit_code);

}  // namespace testsupport::fork_server
