// The panel's home key, shutdown and screenshot.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device_control/common/error_code.h"

namespace vexa {
namespace ctrl {

class IMiscController {
 public:
  using OnImage = std::function<void(ErrorCode, const std::vector<uint8_t>&)>;

  virtual ~IMiscController() = default;
  virtual std::set<std::string> GetFeatureList() = 0;
  virtual void ClickHome(SetReply reply) = 0;
  virtual void ShutDown(SetReply reply) = 0;
  virtual void GetScreenShot(OnImage onImage) = 0;
};

// A StrBin message: a 4-byte big-endian length L, L bytes of text, then the
// rest as bytes. Nothing for a message shorter than 4 bytes or whose text
// runs past its end; nothing is read past the message.
std::optional<std::pair<std::string, std::vector<uint8_t>>> UnpackStrBin(const std::vector<uint8_t>& message);

}  // namespace ctrl
}  // namespace vexa
