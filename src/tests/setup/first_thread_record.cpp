// Linked into the set-up probe: the process's first pthread_create appends
// to the record (PROBE_RECORD) the environment the program wrote by then,
// "first thread JACK_NO_START_SERVER <value> QT_XCB_GL_INTEGRATION <value>
// app_name <value>", "-" for a variable that is not set. The executable's
// definition comes before the C library's (and a sanitizer's) for every
// library of the process.
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace {

using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

std::atomic<bool> g_first_seen{false};

// Still the only thread: the environment is read without a race.
void RecordEnvironment() {
  const char* path = std::getenv("PROBE_RECORD");
  if (path == nullptr) return;
  std::string line = "first thread";
  for (const char* name : {"JACK_NO_START_SERVER", "QT_XCB_GL_INTEGRATION", "app_name"}) {
    const char* value = std::getenv(name);
    line += std::string(" ") + name + " " + (value ? value : "-");
  }
  line += "\n";
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  [[maybe_unused]] ssize_t n = ::write(fd, line.data(), line.size());
  ::close(fd);
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg) {
  static const auto real = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
  if (!g_first_seen.exchange(true)) RecordEnvironment();
  return real(thread, attr, start, arg);
}
