#include "platform/workspace/url_opener.h"

#include <mutex>

#include "kvlog/log_fmt.h"

namespace platform {

namespace {
std::mutex g_opener_mutex;
std::vector<std::string> g_opened;
int g_login_items = 0;
}  // namespace

UrlOpener& UrlOpener::Shared() {
  static UrlOpener opener;
  return opener;
}

void UrlOpener::OpenUrl(const std::string& url) {
  KVLOGI("PLATFORM", "open url {}", url);
  std::lock_guard<std::mutex> lock(g_opener_mutex);
  g_opened.push_back(url);
}

void UrlOpener::OpenLoginItemsSettings() {
  KVLOGI("PLATFORM", "open login items settings");
  std::lock_guard<std::mutex> lock(g_opener_mutex);
  ++g_login_items;
}

std::vector<std::string> UrlOpener::Opened() const {
  std::lock_guard<std::mutex> lock(g_opener_mutex);
  return g_opened;
}

int UrlOpener::login_items_requests() const {
  std::lock_guard<std::mutex> lock(g_opener_mutex);
  return g_login_items;
}

void UrlOpener::Reset() {
  std::lock_guard<std::mutex> lock(g_opener_mutex);
  g_opened.clear();
  g_login_items = 0;
}

}  // namespace platform
