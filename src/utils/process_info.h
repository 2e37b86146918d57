// The running system's version against dotted version texts, and the main
// display's colour profile.
#pragma once

#include <string>

class ProcessInfo {
 public:
  // 1, 0 or -1 as the running system is newer than, equal to or older than
  // the version ("major[.minor[.patch]]", a missing component 0).
  static int Compare(std::string version);
  static bool Available(std::string version);
};
