// The first byte picks the reader: the element walk with the protocol
// director, V1 Deserialize, V2 Deserialize or the TLV stream parser.
#include <cstddef>
#include <cstdint>

#include "beacon/beacon_ie_parser.h"
#include "beacon/protocol/protocol_director.h"
#include "beacon/protocol/v1/near_protocol_v1.h"
#include "beacon/protocol/v2/near_protocol_v2.h"
#include "beacon/utils/tlv/tlv_box.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const beacon::bytes input(data + 1, data + size);
  switch (data[0] % 4) {
    case 0: {
      static beacon::BeaconIEParser parser;
      static beacon::ProtocolDirector director({beacon::ProtocolDirector::kV2, beacon::ProtocolDirector::kV1});
      const beacon::IEInfo ie = parser.Parse(input);
      beacon::NearInfo info;
      director.ExtractFromVendorIE(ie.vendor_items, info);
      break;
    }
    case 1: {
      static beacon::NearProtocolV1 v1;
      beacon::NearInfo info;
      v1.Deserialize(input, info);
      break;
    }
    case 2: {
      static beacon::NearProtocolV2 v2(1);
      beacon::NearInfo info;
      v2.Deserialize(input, info);
      break;
    }
    default: {
      const TlvBox box = TlvBox::Parse(input);
      (void)box.Serialize();
      break;
    }
  }
  return 0;
}
