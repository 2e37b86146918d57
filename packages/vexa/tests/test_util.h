// Helpers of the transport tests: thread names of this process, waiting, logs and batches.
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "vexa/network/channel/packet_batch.h"

namespace vexa_test {

// The comm entries of every thread of this process.
std::vector<std::string> ThreadNames();
int CountThreads(const std::string& name);
// True once no thread has that name: the kernel drops a joined thread's
// /proc entry a moment after the join returns.
bool ThreadGone(const std::string& name);

// Polls until pred holds or the time is up; returns pred's last value.
bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(10));

// Log lines of this process containing text, in order.
std::vector<std::string> LogLines(const std::string& text);
// Index of the first own log line containing text, or -1.
int LogIndex(const std::string& text);

// The texts' bytes as one batch, in order.
inline vexa::PacketBatch Batch(std::initializer_list<std::string> texts) {
  vexa::PacketBatch batch;
  for (const auto& text : texts) batch.Append(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return batch;
}

}  // namespace vexa_test

namespace vexa_test {
// The OS name of the calling thread.
std::string CurrentThreadName();
}  // namespace vexa_test
