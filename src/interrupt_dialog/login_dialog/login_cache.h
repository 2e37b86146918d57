// The cached copies of the account's user record and organisations, as the
// account service sent them.
#pragma once

#include <string>

class LoginCache {
 public:
  // Replace "user_info.json" / "user_teams.json" in the application-data
  // folder with the text; a failure is logged, not reported.
  static void WriteUserInfoToCache(const std::string& text);
  static void WriteUserTeamsToCache(const std::string& text);
  // Removes both files (a login that ended leaves no user behind); a file
  // that cannot be removed is logged.
  static void Forget();
};
