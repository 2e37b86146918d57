// Two threads of ours on one directory stream must show as a race:
// `canary_dir [temp-file] [clean]`. One thread reads every entry of a
// directory, the other closes the stream once told the reading is done: told
// without any ordering (the fault), or through a release and acquire
// ("clean"). With "temp-file" the same on a descriptor from mkstemp(), whose
// number a thread used before it was closed unseen (as an uninstrumented
// library closes): the clean run shows that use is not taken for a race.
#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

namespace {

// `use` on one thread, then `close` on another once told the use is done:
// told without any ordering, or (clean) through a release and acquire.
template <typename Use, typename Close>
void UseThenClose(bool clean, Use use, Close close) {
  std::atomic<bool> used{false};
  std::thread user([&] {
    use();
    used.store(true, clean ? std::memory_order_release : std::memory_order_relaxed);
  });
  std::thread closer([&] {
    while (!used.load(clean ? std::memory_order_acquire : std::memory_order_relaxed)) std::this_thread::yield();
    close();
  });
  user.join();
  closer.join();
}

__attribute__((noinline)) int ReadEntries(DIR* dir) {
  int count = 0;
  while (readdir(dir) != nullptr) ++count;
  return count;
}

__attribute__((noinline)) void CloseStream(DIR* dir) { closedir(dir); }

__attribute__((noinline)) void WriteFile(int fd) {
  if (write(fd, "x", 1) != 1) std::perror("write");
}

__attribute__((noinline)) void CloseFile(int fd) { close(fd); }

int TempFileRace(bool clean) {
  // A number used on another thread, then closed past the run-time; nothing
  // the run-time sees orders that use before what follows.
  const int used = dup(STDERR_FILENO);
  std::atomic<bool> used_done{false};
  std::thread user([&] {
    WriteFile(used);
    used_done.store(true, std::memory_order_relaxed);
  });
  while (!used_done.load(std::memory_order_relaxed)) std::this_thread::yield();
  syscall(SYS_close, used);
  char path[] = "/tmp/canary-temp-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) {
    std::perror("mkstemp");
    user.join();
    return 3;
  }
  unlink(path);
  UseThenClose(clean, [fd] { WriteFile(fd); }, [fd] { CloseFile(fd); });
  user.join();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string last = argc > 1 ? argv[argc - 1] : "";
  const bool clean = last == "clean";
  if (argc > 1 && std::string(argv[1]) == "temp-file") return TempFileRace(clean);
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) {
    std::perror("opendir");
    return 3;
  }
  int count = 0;
  UseThenClose(clean, [&] { count = ReadEntries(dir); }, [dir] { CloseStream(dir); });
  std::fprintf(stderr, "%d entries\n", count);
  return 0;
}
