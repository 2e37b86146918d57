// Bridge to the Wi-Fi facade: one blocking 5 GHz scan whose results become
// management frames.
#pragma once

#include <string>
#include <vector>

#include "beacon/collector/collector.h"

// Six octets as lower-case hexadecimal joined by ":"; an empty list gives "".
namespace beacon {
std::string ConvertMacAddress(const std::vector<unsigned short>& values);
}  // namespace beacon

class Oc2CppWifiInterface {
 public:
  // Appends the networks of one completed scan. Waits for the facade's
  // callback without a limit: the facade always calls back once.
  void GetWlanInformationElement(std::vector<beacon::Collector::ManagementFrame>& frames, const std::string& text);
};
