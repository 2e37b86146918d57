// Cuts a received buffer into input-event packets, decodes each and hands
// the record to the multicaster.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "remote_input/server/data/data_multicaster.h"

namespace vexa {
namespace ril {

class DataProcessor {
 public:
  explicit DataProcessor(DataMulticaster& multicaster) : multicaster_(multicaster) {}

  void HandleData(const uint8_t* data, size_t length);
  void HandleData(const std::vector<uint8_t>& data) { HandleData(data.data(), data.size()); }
  void CleanEvents() { multicaster_.CleanEvents(); }

 private:
  // Decodes the packet at data; returns the bytes to advance by, 0 to stop.
  size_t HandleNewPacket(const uint8_t* data, size_t remaining);

  DataMulticaster& multicaster_;
};

}  // namespace ril
}  // namespace vexa
