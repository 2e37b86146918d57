#include "ultrasound/toolkit/toolkit.h"

#include <cstdint>
#include <cstring>

#include "kvlog/log_fmt.h"
#include "ultrasound/tag.h"
#include "wispcode/code_constants.h"

namespace ultrasound {
namespace {

constexpr const char* kCharSet = wispcode::v1::kAlphabet;
constexpr const char* kCharSetNew = wispcode::kBase38Alphabet;
constexpr int kCharSetSize = 32;
constexpr int kCharSetNewSize = 38;
static_assert(sizeof(wispcode::v1::kAlphabet) == kCharSetSize + 1, "32-character table");
static_assert(sizeof(wispcode::kBase38Alphabet) == kCharSetNewSize + 1, "38-character table");

int Position(const char* table, int size, char c) {
  for (int i = 0; i < size; ++i) {
    if (table[i] == c) return i;
  }
  return -1;
}

void AppendBits(std::vector<bool>& out, uint64_t value, int count) {
  for (int i = count - 1; i >= 0; --i) out.push_back(((value >> i) & 1u) != 0);
}

std::vector<bool> PinToBitsNew(const std::string& pin) {
  uint64_t value = 0;
  for (char c : pin) {
    int pos = Position(kCharSetNew, kCharSetNewSize, c);
    if (pos < 0) {
      ::kvlog::Loge(::kvlog::FileName(__FILE__), __LINE__, "PinToBitsNew", kTag, std::string());
      return {};
    }
    value = value * kCharSetNewSize + static_cast<uint64_t>(pos);
  }
  std::vector<bool> bits;
  AppendBits(bits, value, pin.size() == 6 ? 32 : 42);
  return bits;
}

}  // namespace

std::vector<bool> PinToBits(const std::string& pin) {
  bool old_table = pin.size() >= 6 && pin.find_first_of("01IO") == std::string::npos;
  if (!old_table) return PinToBitsNew(pin);
  std::vector<bool> bits;
  for (char c : pin) {
    int pos = Position(kCharSet, kCharSetSize, c);
    if (pos < 0) return {};
    AppendBits(bits, static_cast<uint64_t>(pos), 5);
  }
  return bits;
}

std::string BitsToPin(std::vector<bool> bits) {
  size_t n = bits.size();
  if (n == 30 || n == 40) {
    std::string pin;
    for (size_t i = 0; i < n; i += 5) {
      int v = 0;
      for (size_t j = 0; j < 5; ++j) v = (v << 1) | (bits[i + j] ? 1 : 0);
      pin.push_back(kCharSet[v]);
    }
    return pin;
  }
  if (n == 32 || n == 42) {
    uint64_t value = 0;
    for (bool b : bits) value = (value << 1) | (b ? 1u : 0u);
    std::string pin;
    while (value != 0) {
      pin.insert(pin.begin(), kCharSetNew[value % kCharSetNewSize]);
      value /= kCharSetNewSize;
    }
    return pin;
  }
  ::kvlog::Loge(::kvlog::FileName(__FILE__), __LINE__, "BitsToPin", kTag,
                ::fmt::format("Error: size {} not 30 or 40", n));
  return {};
}

bool StartWith(const std::vector<bool>& bits, const std::string& pattern) {
  if (bits.size() < pattern.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (bits[i] != (pattern[i] == '1')) return false;
  }
  return true;
}

std::string BitText(const std::vector<bool>& bits) {
  std::string s;
  s.reserve(bits.size());
  for (bool b : bits) s.push_back(b ? '1' : '0');
  return s;
}

}  // namespace ultrasound
