// Incremental MD5 of a file; copies share one digest context.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vexa {
namespace transfer {

class MD5Calculator {
 public:
  MD5Calculator();
  void Update(const std::vector<uint8_t>& bytes);
  // 32 upper-case hex digits; call once. "" when the digest fails.
  std::string Final();

 private:
  struct Context;
  std::shared_ptr<Context> context_;
};

}  // namespace transfer
}  // namespace vexa
