#include "orrin/utils/base64/base64.h"

#include "vexa/base/base64.h"

namespace kvs::utils {

std::string base64_encode(const uint8_t* data, uint32_t length) {
  if (data == nullptr || length == 0) return std::string();
  return vexa::base64::Encode(data, length);
}

}  // namespace kvs::utils
