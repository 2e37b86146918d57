// Faults the sanitizers must report inside a PulseAudio stream callback, on
// the platform layer's connection (its threaded main loop): `canary_pulse
// <leak|race> [clean]`. The callback records the monitor of the server's
// default sink (PULSE_SERVER names the server). With "clean" the same code
// runs without its fault and the program must end without any report.
#include <pulse/pulseaudio.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/pulse_connection.h"

namespace {

bool g_clean = false;
bool g_race = false;
std::atomic<int> g_callbacks{0};
int g_shared = 0;  // the callback's and the main thread's; the fault skips the loop's lock

__attribute__((noinline)) void LeakBlocks() {
  for (int i = 0; i < 16; ++i) {
    char* block = new char[4096];
    std::memset(block, i, 4096);
    std::fprintf(stderr, "stream callback: block %d at %p\n", i, static_cast<void*>(block));
    if (g_clean) delete[] block;
  }
}

__attribute__((noinline)) void TouchShared() {
  for (int i = 0; i < 10000; ++i) ++g_shared;
}

void Readable(pa_stream* stream, size_t, void*) {
  const void* data = nullptr;
  size_t bytes = 0;
  while (pa_stream_readable_size(stream) > 0) {
    if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0) break;
    pa_stream_drop(stream);
  }
  const int n = ++g_callbacks;
  if (!g_race && n == 1) LeakBlocks();
  if (g_race) TouchShared();  // under the loop's lock, as every callback
}

bool WaitForCallbacks(int count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (g_callbacks < count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s leak|race [clean]\n", argv[0]);
    return 2;
  }
  g_race = std::string(argv[1]) == "race";
  g_clean = argc > 2 && std::string(argv[2]) == "clean";
  auto connection = platform::PulseConnection::Connect("sanitizer canary", std::chrono::seconds(10));
  if (!connection) {
    std::fprintf(stderr, "no PulseAudio server\n");
    return 3;
  }
  pa_stream* stream = nullptr;
  {
    platform::PulseLock lock(*connection);
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, 48000, 2};
    stream = pa_stream_new(connection->context(), "canary", &spec, nullptr);
    if (!stream) return 3;
    pa_stream_set_read_callback(stream, Readable, nullptr);
    pa_buffer_attr attr{};
    attr.maxlength = UINT32_MAX;
    attr.fragsize = 48000 * 2 * sizeof(float) / 100;
    if (pa_stream_connect_record(stream, nullptr, &attr, PA_STREAM_ADJUST_LATENCY) < 0) {
      std::fprintf(stderr, "cannot record: %s\n", connection->LastError().c_str());
      return 3;
    }
  }
  if (!WaitForCallbacks(3)) {
    std::fprintf(stderr, "no stream callback\n");
    return 3;
  }
  if (g_race) {
    if (g_clean) {
      platform::PulseLock lock(*connection);
      TouchShared();
    } else {
      TouchShared();
    }
    WaitForCallbacks(g_callbacks + 3);
  }
  {
    platform::PulseLock lock(*connection);
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
  }
  connection.reset();
  std::fprintf(stderr, "%d stream callbacks\n", g_callbacks.load());
  return 0;
}
