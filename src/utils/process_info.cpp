#include "utils/process_info.h"

#include "kvlog/log_fmt.h"
#include "orrin/utils/permission/system_info.h"
#include "platform/system_version.h"
#include "utils/log_tag.h"

int ProcessInfo::Compare(std::string version) {
  static const bool logged = [] {
    const platform::SystemVersion current = platform::SystemVersion::Current();
    KVLOGI(utils::kLogTag, "system_version = {}.{}.{}", current.major, current.minor, current.patch);
    return true;
  }();
  (void)logged;
  return kvs::utils::ProcessInfo::Compare(std::move(version));
}

bool ProcessInfo::Available(std::string version) { return Compare(std::move(version)) >= 0; }
