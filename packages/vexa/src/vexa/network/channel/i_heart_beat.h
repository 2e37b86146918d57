#pragma once

namespace vexa {

class IHeartBeat {
 public:
  virtual ~IHeartBeat() = default;
  virtual void Run() = 0;
};

}  // namespace vexa
