#include "PPTMode/protocol/iprotocol.h"

#include <mutex>

namespace ppt {

namespace {
std::mutex g_uuid_mutex;
std::string g_uuid;
}  // namespace

void IProtocol::SetUUID(const std::string& uuid) {
  std::lock_guard<std::mutex> lock(g_uuid_mutex);
  g_uuid = uuid;
}

std::string IProtocol::UUID() {
  std::lock_guard<std::mutex> lock(g_uuid_mutex);
  return g_uuid;
}

}  // namespace ppt
