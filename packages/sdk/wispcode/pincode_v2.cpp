#include "wispcode/pincode_v2.h"

#include <array>
#include <cstddef>
#include <limits>
#include <string_view>

#include "wispcode/code_constants.h"
#include "wispcode/pin_common.h"

namespace wispcode::v2 {

namespace {

constexpr int kAlphaFoldWidth = 27;
constexpr int64_t kAlphaSize = 12LL * 32 * 32 * 32 * 32 * 32;
constexpr int kMaxDigits = 9;

constexpr int64_t kBlockA = int64_t{1} << 24;  // 10.0.0.0/8
constexpr int64_t kBlockB = int64_t{1} << 20;  // 172.16.0.0/12
constexpr int64_t kBlockC = int64_t{1} << 16;  // 192.168.0.0/16
constexpr uint32_t kNetA = 0x0A000000u;
constexpr uint32_t kNetB = 0xAC100000u;
constexpr uint32_t kNetC = 0xC0A80000u;

constexpr int64_t Pow(int64_t base, int exponent) {
  int64_t v = 1;
  for (int i = 0; i < exponent; ++i) v *= base;
  return v;
}

// Count of k-digit strings holding a "0" or "1".
constexpr int64_t N(int k) { return Pow(10, k) - Pow(8, k); }

template <size_t M>
constexpr int64_t Product(const std::array<uint32_t, M>& radices) {
  int64_t p = 1;
  for (uint32_t r : radices) p *= r;
  return p;
}

static_assert(kAlphaFoldBits >= 1 && kAlphaFoldBits < kAlphaFoldWidth);
static_assert(kAddressFoldBits >= 1 && kAddressFoldBits < 16);
static_assert(Product(kRadix6) % kBlockC == 0 && Product(kRadix6) <= N(6));
static_assert(Product(kRadix8) % (kBlockA + kBlockB + kBlockC) == 0 && Product(kRadix8) <= N(8));

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string WithHost(uint32_t net, uint64_t host) { return U32ToIpv4Str(net | static_cast<uint32_t>(host)); }

}  // namespace

uint64_t Surjection(uint64_t x, int w, int k) {
  if (k <= 0) return x;
  if (w > 64) w = 64;
  for (int j = k; j < w; ++j) {
    const uint64_t source = (x >> (j % k)) & 1;
    x ^= source << j;
  }
  return x;
}

namespace base_util {

BaseUtil::BaseUtil(std::vector<uint32_t> radices) : radices_(std::move(radices)) {
  int64_t product = radices_.empty() ? 0 : 1;
  for (uint32_t r : radices_) {
    if (r == 0 || product > std::numeric_limits<int64_t>::max() / r) {
      product = 0;
      break;
    }
    product *= r;
  }
  product_ = product;
}

std::vector<uint32_t> BaseUtil::ToBaseN(int64_t value) const {
  if (value < 0 || value >= product_) return {};
  std::vector<uint32_t> digits(radices_.size());
  for (size_t j = radices_.size(); j-- > 0;) {
    digits[j] = static_cast<uint32_t>(value % radices_[j]);
    value /= radices_[j];
  }
  return digits;
}

int64_t BaseUtil::FromBaseN(const std::vector<uint32_t>& digits) const {
  if (product_ == 0 || digits.size() != radices_.size()) return -1;
  int64_t value = 0;
  for (size_t j = 0; j < radices_.size(); ++j) {
    if (digits[j] >= radices_[j]) return -1;
    value = value * radices_[j] + digits[j];
  }
  return value;
}

namespace {
int64_t Mix(int64_t index, const std::vector<uint32_t>& radices, bool forward) {
  const BaseUtil util(radices);
  std::vector<uint32_t> digits = util.ToBaseN(index);
  if (digits.empty()) return -1;
  const uint32_t last = digits.back();
  for (size_t j = 0; j + 1 < digits.size(); ++j) {
    const uint32_t r = radices[j];
    const uint32_t shift = last % r;
    digits[j] = forward ? (digits[j] + shift) % r : (digits[j] + r - shift) % r;
  }
  return util.FromBaseN(digits);
}
}  // namespace

int64_t Encrypt(int64_t index, const std::vector<uint32_t>& radices) { return Mix(index, radices, true); }
int64_t Decrypt(int64_t index, const std::vector<uint32_t>& radices) { return Mix(index, radices, false); }

}  // namespace base_util

// ---- letter codes ----

AlphaCodeTable::AlphaCodeTable(bool scrambling) : scrambling_(scrambling) {}

int AlphaCodeTable::Size() const { return static_cast<int>(kAlphaSize); }

std::string AlphaCodeTable::At(int index) const {
  if (index < 0 || index >= kAlphaSize) return {};
  const uint64_t n = scrambling_ ? Surjection(static_cast<uint64_t>(index), kAlphaFoldWidth, kAlphaFoldBits)
                                 : static_cast<uint64_t>(index);
  uint64_t u = n / 12;
  const uint64_t q = n % 12;
  std::string code(5, ' ');
  for (int i = 4; i >= 0; --i) {
    code[static_cast<size_t>(i)] = kCharSet[u % 32];
    u /= 32;
  }
  code.insert(code.begin() + static_cast<std::ptrdiff_t>(q / 2), q % 2 == 0 ? '0' : '1');
  for (char c : code) {
    if (!IsDigit(c)) return code;
  }
  return {};  // all digits: a numeric code
}

int AlphaCodeTable::IndexOf(const std::string& code) const {
  if (code.size() != 6) return -1;
  size_t marker = std::string::npos;
  bool letter = false;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '0' || c == '1') {
      if (marker != std::string::npos) return -1;
      marker = i;
    } else if (!IsDigit(c)) {
      letter = true;
    }
  }
  if (marker == std::string::npos || !letter) return -1;
  const std::string_view set(kCharSet, 32);
  int64_t v = 0;
  for (size_t i = 0; i < code.size(); ++i) {
    if (i == marker) continue;
    const size_t digit = set.find(code[i]);
    if (digit == std::string_view::npos) return -1;
    v = v * 32 + static_cast<int64_t>(digit);
  }
  const uint64_t n = static_cast<uint64_t>(v * 12 + 2 * static_cast<int64_t>(marker) + (code[marker] == '1' ? 1 : 0));
  return static_cast<int>(scrambling_ ? Surjection(n, kAlphaFoldWidth, kAlphaFoldBits) : n);
}

// ---- numeric codes ----

NumberCodeTable::NumberCodeTable(int digits, bool scrambling) : digits_(digits), scrambling_(scrambling) {
  if (digits < 1 || digits > kMaxDigits) return;
  if (!scrambling) {
    size_ = static_cast<int>(N(digits));
    return;
  }
  if (digits == 6) radices_.assign(kRadix6.begin(), kRadix6.end());
  if (digits == 8) radices_.assign(kRadix8.begin(), kRadix8.end());
  if (!radices_.empty()) size_ = static_cast<int>(base_util::BaseUtil(radices_).Product());
}

int NumberCodeTable::Size() const { return size_; }

std::string NumberCodeTable::At(int index) const {
  if (index < 0 || index >= size_) return {};
  int64_t e = scrambling_ ? base_util::Encrypt(index, radices_) : index;
  if (e < 0 || e >= N(digits_)) return {};
  std::string code;
  int k = digits_;
  while (k > 1 && e >= 2 * Pow(10, k - 1)) {
    e -= 2 * Pow(10, k - 1);
    const int64_t rest = N(k - 1);
    code += static_cast<char>('2' + e / rest);
    e %= rest;
    --k;
  }
  std::string tail = std::to_string(e);
  code.append(static_cast<size_t>(k) - tail.size(), '0');
  return code + tail;
}

int NumberCodeTable::IndexOf(const std::string& code) const {
  if (size_ == 0 || code.size() != static_cast<size_t>(digits_)) return -1;
  for (char c : code) {
    if (!IsDigit(c)) return -1;
  }
  // Position in the ascending enumeration: strings led by 0 or 1 come first
  // (all of them qualify), then per leading digit d >= 2 those whose tail does.
  int64_t position = -1;
  int64_t before = 0;
  for (int k = digits_; k >= 1; --k) {
    const int d = code[static_cast<size_t>(digits_ - k)] - '0';
    if (d <= 1) {
      int64_t tail = 0;
      for (size_t i = static_cast<size_t>(digits_ - k); i < code.size(); ++i) tail = tail * 10 + (code[i] - '0');
      position = before + tail;
      break;
    }
    before += 2 * Pow(10, k - 1) + (d - 2) * N(k - 1);
  }
  if (position < 0) return -1;
  return static_cast<int>(scrambling_ ? base_util::Decrypt(position, radices_) : position);
}

// ---- address tables ----

PrivateIpTable::PrivateIpTable(bool scrambling) : scrambling_(scrambling) {}

int PrivateIpTable::Size() const { return static_cast<int>(kBlockA + kBlockB + kBlockC); }

std::string PrivateIpTable::At(int index) const {
  const int k = scrambling_ ? kAddressFoldBits : 0;
  if (index < 0) return {};
  int64_t offset = index;
  if (offset < kBlockA) return WithHost(kNetA, Surjection(offset, 24, k));
  offset -= kBlockA;
  if (offset < kBlockB) return WithHost(kNetB, Surjection(offset, 20, k));
  offset -= kBlockB;
  if (offset < kBlockC) return WithHost(kNetC, Surjection(offset, 16, k));
  return {};
}

int PrivateIpTable::IndexOf(const std::string& address) const {
  const int k = scrambling_ ? kAddressFoldBits : 0;
  uint32_t ip = 0;
  if (!Ipv4StrToU32(address, &ip)) return -1;
  if ((ip & 0xFF000000u) == kNetA) return static_cast<int>(Surjection(ip & 0xFFFFFFu, 24, k));
  if ((ip & 0xFFF00000u) == kNetB) return static_cast<int>(kBlockA + Surjection(ip & 0xFFFFFu, 20, k));
  if ((ip & 0xFFFF0000u) == kNetC) return static_cast<int>(kBlockA + kBlockB + Surjection(ip & 0xFFFFu, 16, k));
  return -1;
}

PrivateIpCTable::PrivateIpCTable(bool scrambling) : scrambling_(scrambling) {}

int PrivateIpCTable::Size() const { return static_cast<int>(kBlockC); }

std::string PrivateIpCTable::At(int index) const {
  if (index < 0 || index >= kBlockC) return {};
  return WithHost(kNetC, Surjection(static_cast<uint64_t>(index), 16, scrambling_ ? kAddressFoldBits : 0));
}

int PrivateIpCTable::IndexOf(const std::string& address) const {
  uint32_t ip = 0;
  if (!Ipv4StrToU32(address, &ip) || (ip & 0xFFFF0000u) != kNetC) return -1;
  return static_cast<int>(Surjection(ip & 0xFFFFu, 16, scrambling_ ? kAddressFoldBits : 0));
}

// ---- entry points ----

std::string ParsePinCode(const std::string& code) {
  const NumberCodeTable six(6, true);
  const AlphaCodeTable letters(true);
  const NumberCodeTable eight(8, true);
  const PrivateIpTable all_blocks(true);
  const PrivateIpCTable block_c(true);

  const IPincodeTable* codes = nullptr;
  const IIpTable* addresses = nullptr;
  int index = -1;
  if ((index = six.IndexOf(code)) >= 0) {
    codes = &six;
    addresses = &block_c;
  } else if ((index = letters.IndexOf(code)) >= 0) {
    codes = &letters;
    addresses = &all_blocks;
  } else if ((index = eight.IndexOf(code)) >= 0) {
    codes = &eight;
    addresses = &all_blocks;
  } else {
    return {};
  }
  const int per_address = codes->Size() / addresses->Size();
  if (per_address <= 0) return {};
  return addresses->At(index / per_address);
}

bool CheckPinCode(const std::string& code) { return !ParsePinCode(code).empty(); }

}  // namespace wispcode::v2
