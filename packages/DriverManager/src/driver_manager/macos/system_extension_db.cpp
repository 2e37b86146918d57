#include "system_extension_db.h"

#include "platform/command/system_root.h"

namespace driver_manager {
namespace sysext_db {

namespace {
const std::string* Text(const platform::PlistValue& entry, const char* key) { return entry.FindString(key); }

bool Is(const std::string* value, const std::string& expected) { return value && *value == expected; }
}  // namespace

std::string DatabasePath() { return platform::SystemPath("/Library/SystemExtensions/db.plist"); }

const std::vector<platform::PlistValue>& Entries(const platform::PlistValue& db) {
  static const std::vector<platform::PlistValue> kNone;
  const auto* entries = db.FindArray("extensions");
  return entries ? *entries : kNone;
}

std::vector<std::string> StatesOf(const platform::PlistValue& db, const std::string& identifier) {
  std::vector<std::string> states;
  for (const auto& entry : Entries(db)) {
    if (!Is(Text(entry, "identifier"), identifier)) continue;
    if (const auto* state = Text(entry, "state")) states.push_back(*state);
  }
  return states;
}

bool HasState(const platform::PlistValue& db, const std::string& identifier, const std::string& state) {
  for (const auto& entry : Entries(db)) {
    if (Is(Text(entry, "identifier"), identifier) && Is(Text(entry, "state"), state)) return true;
  }
  return false;
}

bool OldCopyPresent(const platform::PlistValue& db) {
  for (const auto& entry : Entries(db)) {
    if (Is(Text(entry, "identifier"), kOldIdentifier) && !Is(Text(entry, "state"), kStateUninstallOnReboot)) {
      return true;
    }
  }
  return false;
}

bool NeedUpdate(const platform::PlistValue* db, const std::string& identifier, const std::string& shipped_version) {
  if (!db || Entries(*db).empty()) return true;
  if (OldCopyPresent(*db)) return true;
  const platform::PlistValue* enabled = nullptr;
  for (const auto& entry : Entries(*db)) {
    if (Is(Text(entry, "identifier"), identifier) && Is(Text(entry, "state"), kStateEnabled)) enabled = &entry;
  }
  if (!enabled) return true;
  const auto* bundle_version = enabled->FindDict("bundleVersion");
  const auto* version = bundle_version ? bundle_version->FindString("CFBundleShortVersionString") : nullptr;
  if (!version || version->empty()) return true;
  return *version != shipped_version;
}

std::vector<std::tuple<std::string, std::string, std::string>> Described(const platform::PlistValue& db) {
  std::vector<std::tuple<std::string, std::string, std::string>> out;
  for (const auto& entry : Entries(db)) {
    const auto* team = Text(entry, "teamID");
    const auto* identifier = Text(entry, "identifier");
    const auto* state = Text(entry, "state");
    if (team && identifier && state) out.emplace_back(*team, *identifier, *state);
  }
  return out;
}

}  // namespace sysext_db
}  // namespace driver_manager
