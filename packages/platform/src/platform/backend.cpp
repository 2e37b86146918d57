#include "platform/backend.h"

#include <cctype>
#include <cstdlib>

#include "kvlog/log_fmt.h"

namespace platform {

namespace {
std::string EnvName(const char* verb, const std::string& kind, const std::string& name) {
  std::string n = std::string("PLATFORM_") + verb + "_" + name + "_" + kind;
  for (auto& c : n) c = c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return n;
}
}  // namespace

int EffectivePriority(const std::string& kind, const std::string& name, int own) {
  if (own < 0) return own;
  std::string use = EnvName("USE", kind, name);
  if (std::getenv(use.c_str())) {
    KVLOGI("PLATFORM", "{} is set, {} back end of {} only for debug", use, name, kind);
    return 100;
  }
  if (std::getenv(EnvName("DISABLE", kind, name).c_str())) return -1;
  return own;
}

}  // namespace platform
