// Opening addresses and the system settings' login-items page. Nothing is
// launched here: every request is recorded for tests to read.
#pragma once

#include <string>
#include <vector>

namespace platform {

class UrlOpener {
 public:
  static UrlOpener& Shared();

  void OpenUrl(const std::string& url);
  void OpenLoginItemsSettings();

  std::vector<std::string> Opened() const;
  int login_items_requests() const;
  void Reset();
};

}  // namespace platform
