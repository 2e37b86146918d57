#include "vexa/executor/life.h"

namespace vexa {
namespace v1 {

Life::~Life() = default;

Life& Life::Always() {
  static Life always;
  return always;
}

}  // namespace v1
}  // namespace vexa
