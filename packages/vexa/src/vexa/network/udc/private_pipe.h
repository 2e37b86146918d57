// A base pipe over a channel of its own; it keeps that channel's connected
// flag (set by the line's connect or accept callback, or by the traversal
// proxy) alive.
#pragma once

#include <memory>

#include "vexa/network/udc/base_pipe.h"

namespace vexa {
namespace v1 {

class PrivatePipe : public BasePipe {
 public:
  PrivatePipe(std::shared_ptr<PortProxy> port, std::shared_ptr<bool> connected);
  ~PrivatePipe() override;

 private:
  std::shared_ptr<bool> connected_;
};

}  // namespace v1
}  // namespace vexa
