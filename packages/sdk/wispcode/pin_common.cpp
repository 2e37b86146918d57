#include "wispcode/pin_common.h"

#include <arpa/inet.h>

#include <chrono>
#include <random>

namespace wispcode {

namespace {
constexpr size_t kAlphabetSize = 32;
constexpr size_t kMaxChars = 12;  // 60 bits
}  // namespace

int64_t PinToNumber(std::string_view code, std::string_view alphabet) {
  if (alphabet.size() != kAlphabetSize || code.size() > kMaxChars) return -1;
  int64_t number = 0;
  for (char c : code) {
    const size_t value = alphabet.find(c);
    if (value == std::string_view::npos) return -1;
    number = (number << 5) | static_cast<int64_t>(value);
  }
  return number;
}

std::string NumberToPin(int64_t number, size_t length, std::string_view alphabet) {
  if (number < 0 || length > kMaxChars || alphabet.size() != kAlphabetSize) return {};
  std::string code(length, ' ');
  for (size_t i = 0; i < length; ++i) {
    code[length - 1 - i] = alphabet[static_cast<size_t>(number >> (5 * i)) & 31];
  }
  return code;
}

std::string U32ToIpv4Str(uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

bool Ipv4StrToU32(const std::string& text, uint32_t* address) {
  in_addr parsed{};
  if (text.find('\0') != std::string::npos || inet_pton(AF_INET, text.c_str(), &parsed) != 1) return false;
  *address = ntohl(parsed.s_addr);
  return true;
}

namespace detail {
uint32_t DrawRandom(uint32_t count) {
  if (count <= 1) return 0;
  std::uniform_int_distribution<uint32_t> pick(0, count - 1);
  try {
    thread_local std::random_device device;
    return pick(device);
  } catch (...) {
    // No entropy source: a clock-seeded generator still spreads the draws.
    thread_local std::mt19937 fallback(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return pick(fallback);
  }
}
}  // namespace detail

}  // namespace wispcode
