#include "beacon/protocol/protocol_director.h"

#include "beacon/protocol/v1/near_protocol_v1.h"
#include "beacon/protocol/v2/near_protocol_v2.h"

namespace beacon {

ProtocolDirector::ProtocolDirector(const std::vector<Version>& versions) {
  for (Version v : versions) {
    switch (v) {
      case kV1:
        protocols_.push_back(std::make_shared<NearProtocolV1>());
        break;
      case kV2:
        protocols_.push_back(std::make_shared<NearProtocolV2>(1));
        break;
      case kV2Type2:
        protocols_.push_back(std::make_shared<NearProtocolV2>(2));
        break;
      default:
        break;
    }
  }
}

ProtocolDirector::~ProtocolDirector() = default;

ErrorCode ProtocolDirector::ExtractFromVendorIE(const std::vector<IEVentorItem>& items, NearInfo& info) {
  ErrorCode result = kUnknownError;
  for (const auto& protocol : protocols_) {
    const Oui oui = protocol->GetOUI();
    const unsigned char type = protocol->OUIType();
    for (const auto& item : items) {
      if (item.oui != oui || item.oui_type != type) continue;
      result = DoDecryptAndDeserialize(protocol, item.data, info);
      if (result == kExecSuccess) return result;
      break;  // only the first matching item of a protocol
    }
  }
  info = NearInfo();
  return result;
}

ErrorCode ProtocolDirector::DoDecryptAndDeserialize(const std::shared_ptr<INearProtocol>& protocol,
                                                    const bytes& payload, NearInfo& info) {
  info = NearInfo();
  if (!protocol) return kUnknownError;
  const bytes plaintext = protocol->Decrypt(payload);
  if (plaintext.empty()) return kDecryptResultEmpty;
  return protocol->Deserialize(plaintext, info) ? kExecSuccess : kBeaconDataParseError;
}

}  // namespace beacon
