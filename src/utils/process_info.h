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
  // The main display's current colour profile file; "" when unknown or
  // longer than 1023 bytes of UTF-8.
  static std::wstring GetIccFilePath();
  // The profile's description; "" for an empty path, an unreadable file,
  // data that is no profile, or a description over 1023 bytes of UTF-8.
  static std::wstring GetIccConfigName(const std::wstring& path);
};
