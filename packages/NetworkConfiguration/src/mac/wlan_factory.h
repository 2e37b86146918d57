// Chooses the Wi-Fi back end: the builders' highest priority whose back end
// initialises. NETWORK_CONFIGURATION_USE_APPLE80211 (set, any value) keeps
// only the private-framework builder, else NETWORK_CONFIGURATION_USE_COREWLAN
// only the CoreWLAN one.
#pragma once

#include <memory>
#include <vector>

#include "mac/wifi_interface.h"

class WlanFactory {
 public:
  WlanFactory();
  explicit WlanFactory(std::vector<std::shared_ptr<WifiInterface::IBuilder>> builders);

  // A new, initialised back end; null when none could be made ready.
  std::unique_ptr<WifiInterface> Create();

 private:
  std::vector<std::shared_ptr<WifiInterface::IBuilder>> builders_;
};
