// The pipe factory a service gets for its sub-session; defined with the
// session layer.
#pragma once

namespace vexa {
namespace v1 {

class IUnifiedDataChannel;

}  // namespace v1
}  // namespace vexa
