#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "wispcode/code_constants.h"
#include "wispcode/pin_common.h"
#include "wispcode/pin_handler.h"
#include "wispcode/pincode_v1.h"
#include "wispcode/pincode_v2.h"

namespace {

using wispcode::NumberToPin;
using wispcode::PinToNumber;
namespace v1 = wispcode::v1;
namespace v2 = wispcode::v2;

const std::string kAlphabet(v1::kAlphabet);

struct Block {
  uint32_t net;
  int host_bits;
};
constexpr Block kBlocks[] = {{0x0A000000u, 24}, {0xAC100000u, 20}, {0xC0A80000u, 16}};

bool InBlocks(const std::string& ip, const std::vector<Block>& blocks) {
  uint32_t a = 0;
  if (!wispcode::Ipv4StrToU32(ip, &a)) return false;
  for (const auto& b : blocks) {
    if ((a >> b.host_bits) == (b.net >> b.host_bits)) return true;
  }
  return false;
}

bool IsPrivate(const std::string& ip) { return InBlocks(ip, {std::begin(kBlocks), std::end(kBlocks)}); }

bool HasMarker(const std::string& code) { return code.find_first_of("01") != std::string::npos; }

template <size_t M>
std::vector<uint32_t> Radices(const std::array<uint32_t, M>& r) {
  return {r.begin(), r.end()};
}

template <size_t M>
int64_t ProductOf(const std::array<uint32_t, M>& r) {
  int64_t p = 1;
  for (uint32_t x : r) p *= x;
  return p;
}

const int64_t kR6 = ProductOf(v2::kRadix6);
const int64_t kR8 = ProductOf(v2::kRadix8);

TEST(CodeConstants, FollowTheFormatRules) {
  std::string sorted = kAlphabet;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, "23456789ABCDEFGHJKLMNPQRSTUVWXYZ");
  EXPECT_EQ(std::string(v2::kCharSet), "ABCDEFGHJKLMNPQRSTUVWXYZ23456789");

  std::set<int> used;
  for (const auto& pair : v1::kPinBExchange) {
    EXPECT_GE(pair.random, 22);
    EXPECT_LE(pair.random, 24);
    EXPECT_GE(pair.other, 0);
    EXPECT_LE(pair.other, 21);
    EXPECT_TRUE(used.insert(pair.random).second);
    EXPECT_TRUE(used.insert(pair.other).second);
  }
  used.clear();
  for (const auto& pair : v1::kPinCExchange) {
    EXPECT_GE(pair.random, 18);
    EXPECT_LE(pair.random, 21);
    EXPECT_GE(pair.other, 0);
    EXPECT_LE(pair.other, 17);
    EXPECT_TRUE(used.insert(pair.random).second);
    EXPECT_TRUE(used.insert(pair.other).second);
  }

  std::set<int> offsets(wispcode::kOffsetArray.begin(), wispcode::kOffsetArray.end());
  EXPECT_EQ(offsets.size(), 8u);
  EXPECT_GE(*offsets.begin(), 0);
  EXPECT_LE(*offsets.rbegin(), 31);

  EXPECT_GE(v2::kAlphaFoldBits, 1);
  EXPECT_LT(v2::kAlphaFoldBits, 27);
  EXPECT_GE(v2::kAddressFoldBits, 1);
  EXPECT_LT(v2::kAddressFoldBits, 16);

  EXPECT_EQ(v2::kRadix6.size(), 5u);
  EXPECT_EQ(kR6 % 65536, 0);
  EXPECT_LE(kR6 / 65536, 11);
  EXPECT_EQ(v2::kRadix8.size(), 7u);
  EXPECT_EQ(kR8 % 17891328, 0);
  EXPECT_LE(kR8 / 17891328, 4);
}

// ---- version 1 ----

struct Endpoint {
  std::string ip;
  uint16_t port;
};

std::vector<Endpoint> PrivateEndpoints(size_t count, uint32_t seed) {
  std::mt19937 gen(seed);
  std::vector<Endpoint> out;
  for (size_t i = 0; i < count; ++i) {
    const Block& b = kBlocks[i % 3];
    const uint32_t host = gen() & ((1u << b.host_bits) - 1);
    out.push_back({wispcode::U32ToIpv4Str(b.net | host), wispcode::kPortVector[gen() % 4]});
  }
  return out;
}

TEST(PinV1, GeneratedCodesDecodeToTheirAddressAndPort) {
  auto endpoints = PrivateEndpoints(1000, 7);
  for (const auto& e : endpoints) {
    for (bool eight : {false, true}) {
      std::unique_ptr<wispcode::IPinHandler> handler;
      if (eight) {
        handler = std::make_unique<wispcode::Pin8Handler>();
      } else {
        handler = std::make_unique<wispcode::Pin6Handler>();
      }
      const std::string code = handler->GeneratePin(e.ip, e.port);
      ASSERT_EQ(code.size(), eight ? 8u : 6u) << e.ip << ":" << e.port;
      EXPECT_FALSE(HasMarker(code)) << code;
      EXPECT_TRUE(v1::CheckPinCode(code)) << code;
      const auto decoded = v1::ParsePinCode(code);
      EXPECT_EQ(decoded.ip, e.ip) << code;
      EXPECT_EQ(decoded.port, e.port) << code;
    }
  }
  // Eight characters carry any address; every random offset comes up.
  std::set<int64_t> offsets_used;
  for (const Endpoint& e : std::vector<Endpoint>{{"127.0.0.1", 7383}, {"8.8.8.8", 7385}, {"255.255.255.255", 7382}}) {
    for (int i = 0; i < 200; ++i) {
      const std::string code = wispcode::Pin8Handler().GeneratePin(e.ip, e.port);
      ASSERT_EQ(code.size(), 8u);
      offsets_used.insert(PinToNumber(code, kAlphabet) >> 37);
      const auto decoded = v1::ParsePinCode(code);
      EXPECT_EQ(decoded.ip, e.ip) << code;
      EXPECT_EQ(decoded.port, e.port) << code;
    }
  }
  EXPECT_EQ(offsets_used.size(), 8u);
}

// Bits of a six-character number with the check bits of its type made valid.
uint64_t WithValidChecks6(uint64_t n) {
  const int type = static_cast<int>((n >> 28) & 3);
  const int shift = type == 0 ? 26 : type == 1 ? 25 : 22;
  const int bits = type == 0 ? 2 : type == 1 ? 3 : 6;
  const uint64_t mask = (uint64_t{1} << bits) - 1;
  return (n & ~(mask << shift)) | ((n & mask) << shift);
}

uint64_t WithValidChecks8(uint64_t n) { return (n & ~(uint64_t{7} << 32)) | ((n & 7) << 32); }

TEST(PinV1, BadInputIsRefused) {
  // Valid codes to spoil.
  std::string six;
  do {
    six = wispcode::Pin6Handler().GeneratePin("192.168.1.20", 7384);
  } while (six.find_first_of("ABCDEFGHJKLMNPQRSTUVWXYZ") == std::string::npos);
  const std::string eight = wispcode::Pin8Handler().GeneratePin("127.0.0.1", 7383);
  ASSERT_TRUE(v1::CheckPinCode(six));
  ASSERT_TRUE(v1::CheckPinCode(eight));
  const size_t letter = six.find_first_of("ABCDEFGHJKLMNPQRSTUVWXYZ");
  auto with = [](std::string code, size_t at, char c) {
    code[at] = c;
    return code;
  };
  const int64_t six_number = PinToNumber(six, kAlphabet);
  const int64_t eight_number = PinToNumber(eight, kAlphabet);
  const std::string type3 = NumberToPin(WithValidChecks6((3ull << 28) | 0x1234), 6, kAlphabet);
  const std::string six_check_flipped = NumberToPin(six_number ^ (1 << 22), 6, kAlphabet);  // a PinC check bit
  const std::string eight_check_flipped = NumberToPin(eight_number ^ (int64_t{1} << 33), 8, kAlphabet);

  struct Generate {
    const char* what;
    bool eight;
    std::string ip;
    uint16_t port;
  };
  const Generate generates[] = {
      {"public address in six", false, "8.8.8.8", 7382},
      {"loopback in six", false, "127.0.0.1", 7382},
      {"port below", false, "10.1.2.3", 7381},
      {"port above", false, "10.1.2.3", 7386},
      {"port below, eight", true, "10.1.2.3", 7381},
      {"port above, eight", true, "10.1.2.3", 7386},
      {"IPv6", false, "::1", 7382},
      {"IPv6, eight", true, "::1", 7382},
      {"three octets", false, "10.0.0", 7382},
      {"three octets, eight", true, "10.0.0", 7382},
      {"empty", false, "", 7382},
      {"empty, eight", true, "", 7382},
  };
  for (const auto& g : generates) {
    std::unique_ptr<wispcode::IPinHandler> handler;
    if (g.eight) {
      handler = std::make_unique<wispcode::Pin8Handler>();
    } else {
      handler = std::make_unique<wispcode::Pin6Handler>();
    }
    EXPECT_EQ(handler->GeneratePin(g.ip, g.port), "") << g.what;
  }

  struct Code {
    const char* what;
    std::string code;
  };
  const Code codes[] = {
      {"digit 0", with(six, 2, '0')},
      {"digit 1", with(eight, 5, '1')},
      {"letter I", with(six, 0, 'I')},
      {"letter O", with(eight, 7, 'O')},
      {"lower case", with(six, letter, static_cast<char>(six[letter] - 'A' + 'a'))},
      {"hyphen", with(six, 3, '-')},
      {"length 5", six.substr(0, 5)},
      {"length 7", eight.substr(0, 7)},
      {"length 9", eight + "A"},
      {"type 3", type3},
      {"six, check bit flipped", six_check_flipped},
      {"eight, check bit flipped", eight_check_flipped},
      {"empty", ""},
  };
  for (const auto& c : codes) {
    EXPECT_FALSE(v1::CheckPinCode(c.code)) << c.what << " " << c.code;
    const auto decoded = v1::ParsePinCode(c.code);
    EXPECT_EQ(decoded.ip, "") << c.what;
    EXPECT_EQ(decoded.port, 0) << c.what;
  }
  EXPECT_EQ(wispcode::Pin6Handler().ParsePin(type3).ip, "");
  EXPECT_FALSE(wispcode::Pin6Handler().SetByPinCode(type3));
}

TEST(PinV1, AnyNumberWithValidChecksDecodesToAReceiverPort) {
  std::mt19937_64 gen(11);
  std::set<uint16_t> ports;
  for (int i = 0; i < 4000; ++i) {
    const bool eight = i % 2 == 1;
    uint64_t n = gen();
    std::string code;
    if (eight) {
      code = NumberToPin(static_cast<int64_t>(WithValidChecks8(n & ((uint64_t{1} << 40) - 1))), 8, kAlphabet);
    } else {
      n &= (uint64_t{1} << 30) - 1;
      if (((n >> 28) & 3) == 3) n ^= uint64_t{1} << 29;
      code = NumberToPin(static_cast<int64_t>(WithValidChecks6(n)), 6, kAlphabet);
    }
    ASSERT_TRUE(v1::CheckPinCode(code)) << code;
    const auto decoded = v1::ParsePinCode(code);
    EXPECT_GE(decoded.port, 7382) << code;
    EXPECT_LE(decoded.port, 7385) << code;
    ports.insert(decoded.port);
    if (!eight) {
      EXPECT_TRUE(IsPrivate(decoded.ip)) << code << " " << decoded.ip;
    }
  }
  EXPECT_EQ(ports.size(), 4u);
}

TEST(PinV1, NumberConversions) {
  EXPECT_EQ(PinToNumber("", kAlphabet), 0);
  EXPECT_EQ(PinToNumber(std::string(1, kAlphabet[31]) + kAlphabet[1], kAlphabet), 31 * 32 + 1);
  EXPECT_EQ(PinToNumber("W8Z0", kAlphabet), -1);
  EXPECT_EQ(PinToNumber("W8", "ABC"), -1);
  EXPECT_EQ(PinToNumber(std::string(13, kAlphabet[0]), kAlphabet), -1);
  EXPECT_EQ(NumberToPin(31 * 32 + 1, 3, kAlphabet), std::string() + kAlphabet[0] + kAlphabet[31] + kAlphabet[1]);
  EXPECT_EQ(NumberToPin(-1, 6, kAlphabet), "");
  EXPECT_EQ(wispcode::U32ToIpv4Str(0xC0A80114u), "192.168.1.20");
  EXPECT_EQ(wispcode::U32ToIpv4Str(0), "0.0.0.0");
}

// ---- version 2 ----

TEST(PinV2, TableSizes) {
  const v2::AlphaCodeTable letters_plain(false);
  const v2::AlphaCodeTable letters(true);
  const v2::NumberCodeTable six_plain(6, false);
  const v2::NumberCodeTable six(6, true);
  const v2::NumberCodeTable eight_plain(8, false);
  const v2::NumberCodeTable eight(8, true);
  EXPECT_EQ(letters_plain.Size(), 402653184);
  EXPECT_EQ(letters.Size(), 402653184);
  EXPECT_EQ(six_plain.Size(), 737856);
  EXPECT_EQ(eight_plain.Size(), 83222784);
  EXPECT_EQ(six.Size(), kR6);
  EXPECT_EQ(eight.Size(), kR8);
  for (const v2::IPincodeTable* t :
       std::vector<const v2::IPincodeTable*>{&letters_plain, &letters, &six_plain, &six, &eight_plain, &eight}) {
    EXPECT_EQ(t->At(-1), "");
    EXPECT_EQ(t->At(t->Size()), "");
  }
  for (bool scrambling : {false, true}) {
    const v2::PrivateIpTable all(scrambling);
    const v2::PrivateIpCTable c(scrambling);
    EXPECT_EQ(all.Size(), 17891328);
    EXPECT_EQ(c.Size(), 65536);
    EXPECT_EQ(all.At(-1), "");
    EXPECT_EQ(all.At(all.Size()), "");
    EXPECT_EQ(c.At(-1), "");
    EXPECT_EQ(c.At(c.Size()), "");
  }
  EXPECT_EQ(v2::NumberCodeTable(7, true).Size(), 0);
  EXPECT_EQ(v2::NumberCodeTable(7, true).At(0), "");
  EXPECT_EQ(v2::NumberCodeTable(10, false).Size(), 0);
}

TEST(PinV2, PlainTableEntries) {
  const v2::AlphaCodeTable letters(false);
  const v2::NumberCodeTable six(6, false);
  const v2::NumberCodeTable eight(8, false);
  const v2::PrivateIpTable all(false);
  const v2::PrivateIpCTable c(false);
  struct Row {
    std::function<std::string(int)> at;
    std::function<int(const std::string&)> index_of;
    int index;  // -1: the text has no index
    const char* text;
  };
  auto code_row = [](const v2::IPincodeTable& t, int index, const char* text) {
    return Row{[&t](int i) { return t.At(i); }, [&t](const std::string& s) { return t.IndexOf(s); }, index, text};
  };
  auto ip_row = [](const v2::IIpTable& t, int index, const char* text) {
    return Row{[&t](int i) { return t.At(i); }, [&t](const std::string& s) { return t.IndexOf(s); }, index, text};
  };
  const Row rows[] = {
      code_row(letters, 0, "0AAAAA"),
      code_row(letters, 1, "1AAAAA"),
      code_row(letters, 2, "A0AAAA"),
      code_row(letters, 11, "AAAAA1"),
      code_row(letters, 12 * 31 + 11, "AAAA91"),
      code_row(letters, -1, "022222"),
      code_row(letters, -1, "A0B1CD"),
      code_row(letters, -1, "ABCDEF"),
      code_row(letters, -1, "A0BCDI"),
      code_row(letters, -1, "a0aaaa"),
      code_row(letters, -1, "A0AAA"),
      code_row(six, 0, "000000"),
      code_row(six, 199999, "199999"),
      code_row(six, 200000, "200000"),
      code_row(six, 200001, "200001"),
      code_row(six, 737855, "999991"),
      code_row(six, -1, "234567"),
      code_row(six, -1, "12345"),
      code_row(six, -1, "12345A"),
      code_row(eight, 83222783, "99999991"),
      code_row(eight, 0, "00000000"),
      code_row(eight, -1, "000000"),
      ip_row(all, 0, "10.0.0.0"),
      ip_row(all, 16777216, "172.16.0.0"),
      ip_row(all, 17825791, "172.31.255.255"),
      ip_row(all, 17825792, "192.168.0.0"),
      ip_row(all, 17891327, "192.168.255.255"),
      ip_row(all, -1, "172.32.0.1"),
      ip_row(all, -1, "8.8.8.8"),
      ip_row(all, -1, "10.0.0"),
      ip_row(c, 0, "192.168.0.0"),
      ip_row(c, 65535, "192.168.255.255"),
      ip_row(c, -1, "10.0.0.1"),
  };
  for (const auto& row : rows) {
    EXPECT_EQ(row.index_of(row.text), row.index) << row.text;
    if (row.index >= 0) {
      EXPECT_EQ(row.at(row.index), row.text) << row.index;
    }
  }
  // The entry of "022222" (all digits) belongs to the numeric tables.
  EXPECT_EQ(letters.At(311731488), "");
}

TEST(PinV2, FoldAndDigitMixing) {
  EXPECT_EQ(v2::Surjection(9, 4, 3), 1u);
  std::mt19937_64 gen(3);
  for (int i = 0; i < 2000; ++i) {
    const uint64_t x = gen();
    const int w = 2 + static_cast<int>(gen() % 40);
    const int k = 1 + static_cast<int>(gen() % static_cast<uint64_t>(w - 1));
    const uint64_t folded = v2::Surjection(x, w, k);
    EXPECT_EQ(v2::Surjection(folded, w, k), x);
    const uint64_t low = (uint64_t{1} << k) - 1;
    EXPECT_EQ(folded & low, x & low);
    EXPECT_EQ(folded >> w, x >> w);
  }

  const std::vector<uint32_t> small{3, 4};
  EXPECT_EQ(v2::base_util::Encrypt(5, small), 9);
  EXPECT_EQ(v2::base_util::Decrypt(9, small), 5);
  EXPECT_EQ(v2::base_util::Encrypt(12, small), -1);
  EXPECT_EQ(v2::base_util::Decrypt(12, small), -1);
  EXPECT_EQ(v2::base_util::Encrypt(-1, small), -1);
  EXPECT_EQ(v2::base_util::Encrypt(1, {3, 0}), -1);
  EXPECT_EQ(v2::base_util::BaseUtil(small).ToBaseN(11), (std::vector<uint32_t>{2, 3}));
  std::set<int64_t> images;
  for (int64_t i = 0; i < 12; ++i) {
    const int64_t e = v2::base_util::Encrypt(i, small);
    images.insert(e);
    EXPECT_EQ(v2::base_util::Decrypt(e, small), i);
  }
  EXPECT_EQ(images.size(), 12u);
  EXPECT_EQ(*images.rbegin(), 11);
  for (const auto& radices : {Radices(v2::kRadix6), Radices(v2::kRadix8)}) {
    const int64_t product = v2::base_util::BaseUtil(radices).Product();
    for (int i = 0; i < 1000; ++i) {
      const int64_t x = static_cast<int64_t>(gen() % static_cast<uint64_t>(product));
      const int64_t e = v2::base_util::Encrypt(x, radices);
      ASSERT_GE(e, 0);
      ASSERT_LT(e, product);
      EXPECT_EQ(v2::base_util::Decrypt(e, radices), x);
    }
    EXPECT_EQ(v2::base_util::Encrypt(product, radices), -1);
  }
}

TEST(PinV2, IndexOfInvertsAtOnEveryTable) {
  std::mt19937_64 gen(5);
  for (bool scrambling : {false, true}) {
    const v2::AlphaCodeTable letters(scrambling);
    const v2::NumberCodeTable six(6, scrambling);
    const v2::NumberCodeTable eight(8, scrambling);
    const v2::PrivateIpTable all(scrambling);
    const v2::PrivateIpCTable c(scrambling);
    auto check = [&](const auto& table, bool may_be_empty) {
      const int size = table.Size();
      std::vector<int> indices{0, 1, size - 1, size / 2};
      for (int i = 0; i < 3000; ++i) indices.push_back(static_cast<int>(gen() % static_cast<uint64_t>(size)));
      int empty = 0;
      for (int i : indices) {
        const std::string text = table.At(i);
        if (text.empty()) {
          EXPECT_TRUE(may_be_empty) << i;
          ++empty;
          continue;
        }
        EXPECT_EQ(table.IndexOf(text), i) << text << " scrambling " << scrambling;
      }
      EXPECT_LT(empty, 10);
    };
    check(letters, true);
    check(six, false);
    check(eight, false);
    check(all, false);
    check(c, false);
  }
}

TEST(PinV2, ScramblingMovesNeighboursApart) {
  // Neighbouring indices of the scrambled tables are not neighbouring entries.
  const v2::NumberCodeTable six(6, true);
  const v2::NumberCodeTable plain(6, false);
  EXPECT_NE(six.At(1), plain.At(1));
  const v2::PrivateIpCTable c(true);
  EXPECT_NE(c.At(200), "192.168.0.200");
}

TEST(PinV2, DecodingGivesPrivateAddressesOnly) {
  std::mt19937_64 gen(9);
  const v2::NumberCodeTable six(6, true);
  const v2::NumberCodeTable eight(8, true);
  const v2::AlphaCodeTable letters(true);
  const v2::PrivateIpTable all(true);
  const v2::PrivateIpCTable c(true);
  const int per6 = static_cast<int>(kR6 / 65536);
  const int per8 = static_cast<int>(kR8 / 17891328);
  for (int i = 0; i < 2000; ++i) {
    const int index = static_cast<int>(gen() % static_cast<uint64_t>(six.Size()));
    const std::string code = six.At(index);
    ASSERT_EQ(code.size(), 6u);
    EXPECT_TRUE(HasMarker(code)) << code;
    const std::string ip = v2::ParsePinCode(code);
    EXPECT_TRUE(InBlocks(ip, {kBlocks[2]})) << code << " " << ip;
    EXPECT_EQ(ip, c.At(index / per6));
    EXPECT_TRUE(v2::CheckPinCode(code));
  }
  // Every address of each block is reachable by letter and 8-digit codes.
  const auto endpoints = PrivateEndpoints(600, 13);
  for (const auto& e : endpoints) {
    const int address_index = all.IndexOf(e.ip);
    ASSERT_GE(address_index, 0) << e.ip;
    const int j = static_cast<int>(gen() % 22);
    const std::string letter_code = letters.At(address_index * 22 + j);
    if (!letter_code.empty()) {
      EXPECT_TRUE(HasMarker(letter_code)) << letter_code;
      EXPECT_EQ(v2::ParsePinCode(letter_code), e.ip) << letter_code;
    }
    const std::string digit_code = eight.At(address_index * per8 + j % per8);
    ASSERT_EQ(digit_code.size(), 8u);
    EXPECT_TRUE(HasMarker(digit_code)) << digit_code;
    EXPECT_EQ(v2::ParsePinCode(digit_code), e.ip) << digit_code;
  }

  struct Bad {
    const char* what;
    std::string code;
  };
  const Bad bad[] = {
      {"no marker digit", "234567"},
      {"two markers", "A0B1CD"},
      {"no marker", "ABCDEF"},
      {"letter index past the address table", letters.At(393609216)},
      {"last letter index", letters.At(402653183)},
      {"6-digit position R(6)", v2::NumberCodeTable(6, false).At(static_cast<int>(kR6))},
      {"6-digit last position", v2::NumberCodeTable(6, false).At(737855)},
      {"8-digit position R(8)", v2::NumberCodeTable(8, false).At(static_cast<int>(kR8))},
      {"7 digits", "1000000"},
      {"empty", ""},
      {"lower case", "a0bcde"},
  };
  for (const auto& b : bad) {
    EXPECT_EQ(v2::ParsePinCode(b.code), "") << b.what << " " << b.code;
    EXPECT_FALSE(v2::CheckPinCode(b.code)) << b.what;
  }
  EXPECT_FALSE(letters.At(393609216).empty());
  EXPECT_TRUE(IsPrivate(v2::ParsePinCode(letters.At(393609215))));
}

TEST(PinV2, CodeSetsOfTheGenerationsDoNotMeet) {
  // v1 codes never hold a marker digit, so v2 never reads one.
  for (const auto& e : PrivateEndpoints(300, 17)) {
    const std::string code6 = wispcode::Pin6Handler().GeneratePin(e.ip, e.port);
    const std::string code8 = wispcode::Pin8Handler().GeneratePin(e.ip, e.port);
    EXPECT_FALSE(v2::CheckPinCode(code6)) << code6;
    EXPECT_FALSE(v2::CheckPinCode(code8)) << code8;
  }
  std::mt19937_64 gen(19);
  const v2::AlphaCodeTable letters(true);
  for (int i = 0; i < 300; ++i) {
    const std::string code = letters.At(static_cast<int>(gen() % 393609216));
    if (code.empty()) continue;
    EXPECT_TRUE(HasMarker(code));
    EXPECT_FALSE(v1::CheckPinCode(code)) << code;
  }
}

TEST(PinV2, ConcurrentDecodingMatchesOneThread) {
  std::vector<std::string> codes;
  for (const auto& e : PrivateEndpoints(60, 23)) {
    codes.push_back(wispcode::Pin6Handler().GeneratePin(e.ip, e.port));
    codes.push_back(wispcode::Pin8Handler().GeneratePin(e.ip, e.port));
    const v2::PrivateIpTable all(true);
    codes.push_back(v2::NumberCodeTable(8, true).At(all.IndexOf(e.ip) * 4));
    codes.push_back(v2::AlphaCodeTable(true).At(all.IndexOf(e.ip) * 22 + 3));
  }
  codes.push_back("234567");
  auto decode_all = [&codes] {
    std::vector<std::string> out;
    for (const auto& code : codes) {
      const auto first = v1::ParsePinCode(code);
      out.push_back(first.ip + ":" + std::to_string(first.port) + "/" + v2::ParsePinCode(code) + "/" +
                    (v1::CheckPinCode(code) ? "1" : "0") + (v2::CheckPinCode(code) ? "1" : "0"));
    }
    return out;
  };
  const auto expected = decode_all();
  std::vector<std::vector<std::string>> results(8);
  std::vector<std::thread> threads;
  for (auto& r : results) {
    threads.emplace_back([&r, &decode_all] {
      for (int round = 0; round < 5; ++round) r = decode_all();
    });
  }
  for (auto& t : threads) t.join();
  for (const auto& r : results) EXPECT_EQ(r, expected);
}

}  // namespace
