// What every pipe answers: the io context its callbacks run on, its pid and
// the requirement of its port.
#pragma once

#include <cstdint>

#include "vexa/network/line/requirement.h"

namespace asio {
class io_context;
}

namespace vexa {
namespace v1 {

class IPipe {
 public:
  virtual ~IPipe() = default;
  virtual asio::io_context& GetIoContext() const = 0;
  virtual uint32_t GetPid() const = 0;
  virtual Requirement GetRequirement() const = 0;
};

}  // namespace v1
}  // namespace vexa
