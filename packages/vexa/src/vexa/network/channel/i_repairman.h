// Rebuilds a broken line of a channel.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "vexa/network/line/i_line.h"

namespace vexa {

class IRepairman {
 public:
  // The rebuilt line (or none when repair gave up) and the bytes to write first.
  using RepairResult = std::function<void(std::unique_ptr<v1::ILine>, std::vector<uint8_t>&&)>;

  virtual ~IRepairman() = default;
  virtual void Run() = 0;
  // Called by the repairman when it wants the channel to start a repair.
  virtual void SetRepairNotify(std::function<void()> notify) = 0;
  virtual void SetRepairResult(RepairResult result) = 0;
  virtual void Repair(std::unique_ptr<v1::ILine>&& line) = 0;
};

}  // namespace vexa
