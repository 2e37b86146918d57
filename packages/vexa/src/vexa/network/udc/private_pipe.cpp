#include "vexa/network/udc/private_pipe.h"

#include <utility>

namespace vexa {
namespace v1 {

PrivatePipe::PrivatePipe(std::shared_ptr<PortProxy> port, std::shared_ptr<bool> connected)
    : BasePipe(std::move(port), false), connected_(std::move(connected)) {}

// The flag goes first, then the base pipe.
PrivatePipe::~PrivatePipe() = default;

}  // namespace v1
}  // namespace vexa
