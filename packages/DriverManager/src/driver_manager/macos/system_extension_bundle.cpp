#include "system_extension_bundle.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "driver_manager/log_tag.h"
#include "kvlog/log.h"
#include "platform/bundle/plist.h"

namespace driver_manager {

namespace {
const char* const kFunction = "GetBundleDriverPath_";
const std::string kSuffix = ".systemextension";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

int CompareVersionsNumerically(const std::string& a, const std::string& b) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      while (i < a.size() && a[i] == '0') ++i;
      while (j < b.size() && b[j] == '0') ++j;
      size_t ei = i;
      size_t ej = j;
      while (ei < a.size() && IsDigit(a[ei])) ++ei;
      while (ej < b.size() && IsDigit(b[ej])) ++ej;
      if (ei - i != ej - j) return ei - i < ej - j ? -1 : 1;
      int c = a.compare(i, ei - i, b, j, ej - j);
      if (c != 0) return c < 0 ? -1 : 1;
      i = ei;
      j = ej;
      continue;
    }
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

std::string NewestSystemExtension(const std::string& bundle_path, std::string* listing_error) {
  const std::string folder = bundle_path + "/Contents/Library/SystemExtensions";
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  if (ec) {
    if (listing_error) *listing_error = ec.message().empty() ? "error " + std::to_string(ec.value()) : ec.message();
    return "";
  }
  std::sort(names.begin(), names.end());
  std::string best_version = "0.0.0";
  std::string best_path;
  for (const auto& name : names) {
    if (name.size() <= kSuffix.size() || name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) {
      continue;
    }
    const std::string path = folder + "/" + name;
    auto info = platform::ReadPlistDictionary(path + "/Contents/Info.plist");
    const std::string* version = info ? info->FindString("CFBundleShortVersionString") : nullptr;
    if (!version || version->empty()) continue;
    if (CompareVersionsNumerically(*version, best_version) > 0) {
      best_version = *version;
      best_path = path;
    }
  }
  return best_path;
}

std::string FindNewestSystemExtension(const std::string& bundle_path) {
  std::string listing_error;
  const std::string path = NewestSystemExtension(bundle_path, &listing_error);
  if (!listing_error.empty()) {
    kvlog::Loge(kvlog::FileName(__FILE__), __LINE__, kFunction, kLogTag,
                fmt::format("Error reading directory: {}", listing_error));
  } else if (path.empty()) {
    kvlog::Loge(kvlog::FileName(__FILE__), __LINE__, kFunction, kLogTag, "Can't find system extension");
  }
  return path;
}

}  // namespace driver_manager
