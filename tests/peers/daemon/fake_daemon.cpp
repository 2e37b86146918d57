// The helper daemon stand-in: writes a line to its output and stays until it
// is ended.
#include <signal.h>
#include <unistd.h>

#include <cstdio>

int main() {
  std::printf("daemon started, pid %d\n", int(::getpid()));
  std::fflush(stdout);
  for (;;) ::pause();
}
