// Two threads of ours on one directory stream must show as a race:
// `canary_dir [clean]`. One thread reads every entry of a directory, the
// other closes the stream once told the reading is done: told without any
// ordering (the fault), or through a release and acquire ("clean").
#include <dirent.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

namespace {

std::atomic<bool> g_read_all{false};

__attribute__((noinline)) int ReadEntries(DIR* dir) {
  int count = 0;
  while (readdir(dir) != nullptr) ++count;
  return count;
}

__attribute__((noinline)) void CloseStream(DIR* dir) { closedir(dir); }

}  // namespace

int main(int argc, char** argv) {
  const bool clean = argc > 1 && std::string(argv[1]) == "clean";
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) {
    std::perror("opendir");
    return 3;
  }
  const auto order = clean ? std::memory_order_release : std::memory_order_relaxed;
  int count = 0;
  std::thread reader([&] {
    count = ReadEntries(dir);
    g_read_all.store(true, order);
  });
  std::thread closer([clean, dir] {
    while (!g_read_all.load(clean ? std::memory_order_acquire : std::memory_order_relaxed)) std::this_thread::yield();
    CloseStream(dir);
  });
  reader.join();
  closer.join();
  std::fprintf(stderr, "%d entries\n", count);
  return 0;
}
