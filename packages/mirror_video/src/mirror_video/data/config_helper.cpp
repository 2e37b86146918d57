#include "mirror_video/data/config_helper.h"

namespace vexa {
namespace video {

void ConfigHelper::Set(const char* key, bool value) { local_[key] = value; }

bool ConfigHelper::Is(const char* key) const {
  if (local_.is_object() && local_.contains(key) && local_.at(key).get<bool>()) return true;
  if (remote_.is_object() && remote_.contains(key)) return remote_.at(key).get<bool>();
  return false;
}

}  // namespace video
}  // namespace vexa
