// Any datagram through the packet decoder, the field parsers and the chain.
#include <netinet/in.h>

#include <cstddef>
#include <cstdint>

#include "mdns_discovery/mdns_record.h"
#include "mdns_interface/zeroconf/zeroconf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > Zeroconf::Detail::kMaxDatagram) size = Zeroconf::Detail::kMaxDatagram;
  Zeroconf::Detail::raw_responce raw;
  raw.peer.ss_family = AF_INET;
  raw.data.assign(data, data + size);
  Zeroconf::Detail::mdns_responce responce;
  if (!Zeroconf::Detail::Parse(raw, &responce)) return 0;
  std::vector<mdns_discovery::MdnsResponce> typed;
  mdns_discovery::ParseZeroconf2Mdnsrsp({responce}, typed);
  static auto chain = mdns_discovery::MakeParserChain();
  for (const auto& t : typed) {
    mdns_discovery::MdnsDeviceInfo info;
    chain->ParseData(t, info);
  }
  return 0;
}
