#pragma once

namespace bugreport {

// Scheme put before a host that has none.
enum Protocol : int {
  kHttp = 0,
  kHttps = 1,
};

}  // namespace bugreport
