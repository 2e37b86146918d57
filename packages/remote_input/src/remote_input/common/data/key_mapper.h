// Remote key codes and the macOS virtual key codes they stand for.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace vexa {
namespace ril {

namespace key {
// High byte the key group, low byte the position in the group.
using Code = uint32_t;
}  // namespace key

struct NativeKey {
  int32_t code = -1;  // virtual key code, -1: no key
  // Keys pressed together with code to type the character (e.g. 56, left Shift).
  std::vector<uint32_t> modifiers;

  bool operator<(const NativeKey& other) const {
    if (code != other.code) return code < other.code;
    return modifiers < other.modifiers;
  }
  bool operator==(const NativeKey& other) const { return code == other.code && modifiers == other.modifiers; }
};

class KeyMapper {
 public:
  KeyMapper();
  // The native key of a code; code -1 and no modifiers when it has none.
  NativeKey MapToNativeKey(key::Code code) const;

  const std::map<NativeKey, key::Code>& native_to_code() const { return native_to_code_; }
  const std::map<key::Code, NativeKey>& code_to_native() const { return code_to_native_; }

 private:
  void MakeNativeKeyToKeyMap();
  void MakeKeyToNativeKeyMap();

  std::map<NativeKey, key::Code> native_to_code_;
  std::map<key::Code, NativeKey> code_to_native_;
};

// Through one process-wide KeyMapper built on first use.
NativeKey MapToNativeKey(key::Code code);

}  // namespace ril
}  // namespace vexa
