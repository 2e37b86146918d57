#include "connection/connector/linkcode_connector/linkcode_connector.h"

#include <utility>

#include "kvlog/log_fmt.h"
#include "orrin/utils/pincode/pincode.h"
#include "utils/log_tag.h"

namespace connection {

using utils::kLogTag;

namespace {

// The step result of a resolution that gave no connect code.
int StatusResult(int status) {
  switch (status) {
    case 0: return -112;
    case 1: return -109;
    case 2: return -110;
    case 3: return -108;
    case 4: return -111;
    case 5: return -107;
    default: return -100;
  }
}

}  // namespace

LinkCodeConnector::LinkCodeConnector(std::string code, QObject* parent)
    : QObject(parent), IConnector(kStepLinkCode), resolver(&kvs::utils::ParseLinkCode), link_code(std::move(code)) {}

int LinkCodeConnector::SyncConnect() {
  KVLOGI(kLogTag, "SyncConnect");
  {
    std::lock_guard<std::mutex> lock(pin_mutex_);
    pin_code.clear();
  }
  if (link_code.empty()) return 2;
  const kvs::utils::LinkCodeInfo info =
      resolver ? resolver(link_code, resolve_timeout_ms) : kvs::utils::ParseLinkCode(link_code, resolve_timeout_ms);
  if (cancelled) return 1;
  KVLOGI(kLogTag, "parse link code end");
  if (!info.priWispCode.empty()) {
    {
      std::lock_guard<std::mutex> lock(pin_mutex_);
      pin_code = info.priWispCode;
    }
    return RunHook(0) ? 0 : 1;
  }
  const int result = StatusResult(info.status);
  KVLOGE(kLogTag, "parse link code error = {}", info.status == 0 ? 0 : result);
  return RunHook(result) ? 0 : 1;
}

void LinkCodeConnector::Cancel() {
  cancelled = true;
  if (next) next->Cancel();
}

std::string LinkCodeConnector::GetPinCode() {
  std::lock_guard<std::mutex> lock(pin_mutex_);
  return pin_code;
}

}  // namespace connection
