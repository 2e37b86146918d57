// Reading the system's extension database (a property-list dictionary whose
// "extensions" array holds one dictionary per extension copy). The database
// is another program's file: a value of the wrong type counts as missing.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "platform/bundle/plist.h"

namespace driver_manager {
namespace sysext_db {

constexpr const char* kOldIdentifier = "com.vorta.ZentorShare.camera";
constexpr const char* kStateEnabled = "activated_enabled";
constexpr const char* kStateWaitingForUser = "activated_waiting_for_user";
constexpr const char* kStateDisabled = "activated_disabled";
constexpr const char* kStateUninstallOnReboot = "terminated_waiting_to_uninstall_on_reboot";

// "/Library/SystemExtensions/db.plist" under the system root.
std::string DatabasePath();

// The entries of "extensions" (empty when it is missing or no array).
const std::vector<platform::PlistValue>& Entries(const platform::PlistValue& db);

// The states of the entries with the identifier, in order.
std::vector<std::string> StatesOf(const platform::PlistValue& db, const std::string& identifier);
bool HasState(const platform::PlistValue& db, const std::string& identifier, const std::string& state);
// An old-identifier copy that is not waiting to be removed on reboot.
bool OldCopyPresent(const platform::PlistValue& db);
// The update decision once the shipped version is known; db null when the
// database could not be read.
bool NeedUpdate(const platform::PlistValue* db, const std::string& identifier, const std::string& shipped_version);
// (teamID, identifier, state) of every entry holding all three.
std::vector<std::tuple<std::string, std::string, std::string>> Described(const platform::PlistValue& db);

}  // namespace sysext_db
}  // namespace driver_manager
