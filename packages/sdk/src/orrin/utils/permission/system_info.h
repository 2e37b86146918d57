// The running system's version against dotted version texts.
#pragma once

#include <string>

namespace kvs::utils {

class ProcessInfo {
 public:
  // 1, 0 or -1 as the running system is newer than, equal to or older than
  // `version` ("major[.minor[.patch]]"; a missing or non-numeric component
  // counts as 0).
  static int Compare(std::string version);
  // The running system is at least `version`.
  static bool Available(std::string version);
  static bool Equal(std::string version);
};

}  // namespace kvs::utils
