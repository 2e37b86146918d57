// Choosing the shipped system extension: among the ".systemextension"
// bundles in "<bundle>/Contents/Library/SystemExtensions", the one whose
// "CFBundleShortVersionString" is numerically greatest ("1.10" > "1.9");
// among equal versions the first in name order; never one at "0.0.0" or
// without a version.
#pragma once

#include <string>

namespace driver_manager {

// -1, 0 or 1; runs of digits compare as numbers, everything else by character.
int CompareVersionsNumerically(const std::string& a, const std::string& b);

// The path of the newest shipped extension, or empty; writes no log line.
// A folder that cannot be listed leaves the system's reason in listing_error
// (never empty then).
std::string NewestSystemExtension(const std::string& bundle_path, std::string* listing_error = nullptr);

// NewestSystemExtension for the driver manager: when there is none it logs
// "Error reading directory: {}" or "Can't find system extension" (error).
std::string FindNewestSystemExtension(const std::string& bundle_path);

}  // namespace driver_manager
