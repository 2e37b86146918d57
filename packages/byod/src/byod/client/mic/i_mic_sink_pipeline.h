// The data path of a BYOD session's microphones: opens the data pipe the panel
// names at set-up and hands each received packet to its microphone session.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "vexa/context/context.h"

namespace vexa {
namespace byod {
namespace client {

class IMicSinkPipeline {
 public:
  virtual ~IMicSinkPipeline() = default;
  // Keeps the context; the answer is merged into the client's init answer.
  virtual nlohmann::json Init(const vexa::v1::Context& context) = 0;
  // On the Core unit. True when the data pipe was created.
  virtual bool Setup(const nlohmann::json& setup) = 0;
  virtual void Close() = 0;
  virtual void SetTimeoffset(std::shared_ptr<std::atomic<int32_t>> offset) = 0;
};

}  // namespace client
}  // namespace byod
}  // namespace vexa
