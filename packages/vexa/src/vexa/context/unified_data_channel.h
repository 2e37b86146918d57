// The pipe factory a service gets for its sub-session; the interface is in
// vexa/network/udc/i_unified_data_channel.h.
#pragma once

namespace vexa {
namespace v1 {

class IUnifiedDataChannel;

}  // namespace v1
}  // namespace vexa
