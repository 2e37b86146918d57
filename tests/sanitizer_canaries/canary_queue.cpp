// A second producer on the single-producer queue must show as a race:
// `canary_queue [clean]`. Two std::threads push to one queue (one thread with
// "clean"); the main thread drains it after they end.
#include <spsc_queue/spsc_queue.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  const bool clean = argc > 1 && std::string(argv[1]) == "clean";
  constexpr int kPushes = 20000;
  spsc_queue::SpscQueue<std::shared_ptr<int>> queue;
  auto produce = [&queue] {
    for (int i = 0; i < kPushes; ++i) queue.enqueue(std::make_shared<int>(i));
  };
  std::thread first(produce);
  std::thread second;
  if (!clean) second = std::thread(produce);
  first.join();
  if (second.joinable()) second.join();
  std::shared_ptr<int> value;
  int count = 0;
  while (queue.try_dequeue(value)) ++count;
  std::fprintf(stderr, "%d elements\n", count);
  return clean && count != kPushes ? 1 : 0;
}
