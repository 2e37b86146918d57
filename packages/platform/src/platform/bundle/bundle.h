// An application bundle on disk: "<path>/Contents/Info.plist" and the
// resources in "<path>/Contents/Resources". The main bundle's path is a
// setting: PLATFORM_MAIN_BUNDLE, or a ScopedMainBundle for a test.
#pragma once

#include <optional>
#include <string>

#include "platform/bundle/plist.h"

namespace platform {

class Bundle {
 public:
  explicit Bundle(std::string path);

  // Nullopt when no main bundle is configured.
  static std::optional<Bundle> Main();

  const std::string& path() const { return path_; }
  // "<path>/Contents/Resources/<name>" when it exists, else empty.
  std::string PathForResource(const std::string& name) const;
  std::string InfoPlistPath() const;
  std::optional<PlistValue> InfoDictionary() const;

 private:
  std::string path_;
};

class ScopedMainBundle {
 public:
  explicit ScopedMainBundle(std::optional<std::string> path);
  ~ScopedMainBundle();
  ScopedMainBundle(const ScopedMainBundle&) = delete;
  ScopedMainBundle& operator=(const ScopedMainBundle&) = delete;

 private:
  bool had_previous_ = false;
  std::optional<std::string> previous_;
};

}  // namespace platform
