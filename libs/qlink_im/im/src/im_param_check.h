// Checks of the arguments the module takes from the application.
#pragma once

#include <string>

namespace ms {
namespace im {

class CheckParameter {
 public:
  // 1 to 63 bytes of letters, digits, '-', '.', '_' or '@'.
  static bool CheckUid(const std::string& uid);
};

}  // namespace im
}  // namespace ms
