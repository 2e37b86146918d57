// Chooses which protocol reads which vendor element and decodes the first
// element that yields a record.
#pragma once

#include <memory>
#include <vector>

#include "beacon/beacon_ie_parser.h"
#include "beacon/error_code.h"
#include "beacon/near_info.h"
#include "beacon/protocol/near_protocol.h"

namespace beacon {

class ProtocolDirector {
 public:
  enum Version : int {
    kV1 = 1,       // NearProtocolV1
    kV2 = 2,       // NearProtocolV2, OUI type 1
    kV2Type2 = 3,  // NearProtocolV2, OUI type 2
  };

  // One protocol per known version, in list order; other values are skipped.
  explicit ProtocolDirector(const std::vector<Version>& versions);
  ~ProtocolDirector();

  // Tries, per protocol in order, the first item with its OUI and type.
  // kExecSuccess with info filled; else info at its defaults and the last
  // protocol's result (kUnknownError when no item matched).
  ErrorCode ExtractFromVendorIE(const std::vector<IEVentorItem>& items, NearInfo& info);
  ErrorCode DoDecryptAndDeserialize(const std::shared_ptr<INearProtocol>& protocol, const bytes& payload,
                                    NearInfo& info);

 private:
  std::vector<std::shared_ptr<INearProtocol>> protocols_;
};

}  // namespace beacon
