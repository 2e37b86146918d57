#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <list>
#include <string>
#include <vector>

#include "qlink_base/nub_pack.h"

namespace {

std::string PackHex(const std::string& bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

TEST(QlinkPack, WritesInTheByteOrderAndReadsBack) {
  struct Case {
    const char* name;
    int order;
    std::function<void(nub::Pack&)> write;
    std::string hex;
    std::function<void(nub::Unpack&)> read;
  } const cases[] = {
      {"u32 big", nub::ORDER_BIG, [](nub::Pack& p) { p.push_uint32(0x01020304); }, "01 02 03 04",
       [](nub::Unpack& u) { EXPECT_EQ(u.pop_uint32(), 0x01020304u); }},
      {"u32 little", nub::ORDER_LITTLE, [](nub::Pack& p) { p.push_uint32(0x01020304); }, "04 03 02 01",
       [](nub::Unpack& u) { EXPECT_EQ(u.pop_uint32(), 0x01020304u); }},
      {"u64 big", nub::ORDER_BIG, [](nub::Pack& p) { p.push_uint64(0x0102030405060708ull); },
       "01 02 03 04 05 06 07 08", [](nub::Unpack& u) { EXPECT_EQ(u.pop_uint64(), 0x0102030405060708ull); }},
      {"u64 little", nub::ORDER_LITTLE, [](nub::Pack& p) { p.push_uint64(0x0102030405060708ull); },
       "08 07 06 05 04 03 02 01", [](nub::Unpack& u) { EXPECT_EQ(u.pop_uint64(), 0x0102030405060708ull); }},
      {"any other code is big-endian", 1, [](nub::Pack& p) { p.push_uint16(0xa1b2); }, "a1 b2",
       [](nub::Unpack& u) { EXPECT_EQ(u.pop_uint16(), 0xa1b2); }},
      {"u16 little", nub::ORDER_LITTLE, [](nub::Pack& p) { p.push_uint16(0xa1b2); }, "b2 a1",
       [](nub::Unpack& u) { EXPECT_EQ(u.pop_uint16(), 0xa1b2); }},
      {"u8 and a varstr", nub::ORDER_BIG,
       [](nub::Pack& p) {
         p.push_uint8(0xfe);
         p.push_varstr(std::string("ab"));
       },
       "fe 00 02 61 62",
       [](nub::Unpack& u) {
         EXPECT_EQ(u.pop_uint8(), 0xfe);
         EXPECT_EQ(u.pop_varstr(), "ab");
       }},
      {"empty varstr", nub::ORDER_BIG, [](nub::Pack& p) { p.push_varstr(std::string()); }, "00 00",
       [](nub::Unpack& u) { EXPECT_EQ(u.pop_varstr(), ""); }},
      {"varstr length little", nub::ORDER_LITTLE, [](nub::Pack& p) { p.push_varstr("xyz", 3); }, "03 00 78 79 7a",
       [](nub::Unpack& u) { EXPECT_EQ(u.pop_varstr(), "xyz"); }},
      {"container", nub::ORDER_BIG,
       [](nub::Pack& p) {
         nub::marshal_container(p, std::vector<std::string>{"a", "", "bc"});
       },
       "00 00 00 03 00 01 61 00 00 00 02 62 63",
       [](nub::Unpack& u) {
         std::list<std::string> out;
         nub::unmarshal_container(u, std::back_inserter(out));
         EXPECT_EQ(out, (std::list<std::string>{"a", "", "bc"}));
       }},
      {"empty container reads nothing more", nub::ORDER_LITTLE,
       [](nub::Pack& p) {
         nub::marshal_container(p, std::vector<std::string>{});
         p.push_uint8(7);
       },
       "00 00 00 00 07",
       [](nub::Unpack& u) {
         std::vector<std::string> out;
         nub::unmarshal_container(u, std::back_inserter(out));
         EXPECT_TRUE(out.empty());
         EXPECT_EQ(u.pop_uint8(), 7);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nub::Pack p;
    p.setByteOrder(c.order);
    c.write(p);
    const std::string bytes = p.str();
    EXPECT_EQ(PackHex(bytes), c.hex);
    EXPECT_EQ(p.size(), bytes.size());
    nub::Unpack u(bytes.data(), bytes.size(), c.order);
    c.read(u);
    EXPECT_TRUE(u.empty());
  }
}

TEST(QlinkPack, U64ReadsInBothOrders) {
  const unsigned char bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
  nub::Unpack big(bytes, sizeof(bytes));
  EXPECT_EQ(big.pop_uint64(), 0x0102030405060708ull);
  nub::Unpack little(bytes, sizeof(bytes), nub::ORDER_LITTLE);
  EXPECT_EQ(little.pop_uint64(), 0x0807060504030201ull);
}

TEST(QlinkPack, VarstrLengthLimit) {
  nub::Pack p;
  const std::string longest(65535, 'x');
  p.push_varstr(longest);
  EXPECT_EQ(p.size(), 65537u);
  EXPECT_EQ(PackHex(p.str().substr(0, 2)), "ff ff");

  const std::string too_long(65536, 'y');
  try {
    p.push_varstr(too_long);
    FAIL() << "no throw";
  } catch (const nub::PackError& e) {
    EXPECT_STREQ(e.what(), "push_varstr: varstr too big");
  }
  // Nothing of the refused text was written.
  EXPECT_EQ(p.size(), 65537u);
  nub::Unpack u(p.data(), p.size());
  EXPECT_EQ(u.pop_varstr(), longest);
}

TEST(QlinkPack, ReplaceUint32WithinThePackedBytes) {
  nub::Pack p;
  p.push_uint32(0);
  p.push_uint16(0x0a0b);
  EXPECT_EQ(p.replace_uint32(2, 0x01020304), 6u);
  EXPECT_EQ(PackHex(p.str()), "00 00 01 02 03 04");
  for (size_t pos : {3u, 7u}) {
    SCOPED_TRACE(pos);
    try {
      p.replace_uint32(pos, 0xffffffff);
      FAIL() << "no throw";
    } catch (const nub::SerializerError& e) {
      EXPECT_STREQ(e.what(), "Serializer.replace() : position out of range");
    }
    EXPECT_EQ(PackHex(p.str()), "00 00 01 02 03 04");
  }
}

TEST(QlinkByteBuffer, GrowsByDoublingRoundedToPages) {
  nub::Pack p;
  EXPECT_EQ(p.buffer()->capacity(), 1024u);
  const std::string bytes(1025, 'a');
  p.push_varstr(bytes.data(), 1022);  // 1024 held: still inline
  EXPECT_EQ(p.buffer()->capacity(), 1024u);
  EXPECT_EQ(p.buffer()->freeSize(), 0u);
  p.push_uint8('z');
  EXPECT_EQ(p.buffer()->capacity(), 4096u);
  EXPECT_EQ(p.size(), 1025u);
  EXPECT_EQ(p.str().substr(2, 1022), bytes.substr(0, 1022));
  EXPECT_EQ(p.str().back(), 'z');

  struct Case {
    size_t held;
    size_t more;
    uint32_t capacity;
  } const cases[] = {
      {0, 1025, 4096},      // 2048 rounded up
      {0, 4097, 8192},      // doubled three times
      {1000, 9000, 16384},  // 10000 wanted
      {0, 5000000, 8388608},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.more);
    nub::ByteBuffer b;
    const std::string first(c.held, 'h');
    b.append(first.data(), first.size());
    const std::string more(c.more, 'm');
    b.append(more.data(), more.size());
    EXPECT_EQ(b.capacity(), c.capacity);
    EXPECT_EQ(std::string(b.begin(), b.size()), first + more);
  }
}

TEST(QlinkByteBuffer, CompactsConsumedFrontBeforeGrowing) {
  nub::ByteBuffer b;
  std::string held;
  for (int i = 0; i < 1000; ++i) held += static_cast<char>('a' + i % 26);
  b.append(held.data(), held.size());
  const char* storage = b.storage();
  b.consume(900);
  EXPECT_EQ(b.size(), 100u);
  EXPECT_LT(b.freeSize(), 100u);
  const std::string more(100, '#');
  b.append(more.data(), more.size());
  EXPECT_EQ(b.storage(), storage);
  EXPECT_EQ(b.capacity(), 1024u);
  EXPECT_EQ(b.begin(), storage);
  EXPECT_EQ(std::string(b.begin(), b.size()), held.substr(900) + more);
}

TEST(QlinkByteBuffer, RefusesToGrowPastTheMaximum) {
  nub::ByteBuffer b;
  std::vector<char> chunk(1 << 20);
  for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(i * 7);
  for (int i = 0; i < 64; ++i) b.append(chunk.data(), chunk.size());
  ASSERT_EQ(b.size(), 67108864u);
  const char* begin = b.begin();
  for (size_t more : {size_t(1), size_t(1) << 20, size_t(0x100000000ull - 1)}) {
    SCOPED_TRACE(more);
    try {
      b.alloc(more);
      FAIL() << "no throw";
    } catch (const nub::ResourceLimitException& e) {
      EXPECT_STREQ(e.what(), "buffer overflow");
    }
    EXPECT_EQ(b.size(), 67108864u);
    EXPECT_EQ(b.begin(), begin);
  }
  EXPECT_EQ(std::memcmp(b.begin() + (63 << 20), chunk.data(), chunk.size()), 0);

  // Below the limit, a consumed front makes room again.
  b.consume(10);
  b.append("0123456789", 10);
  EXPECT_EQ(b.size(), 67108864u);
  EXPECT_EQ(std::string(b.end() - 10, 10), "0123456789");
}

TEST(QlinkByteBuffer, VarstrThatDoesNotFitKeepsItsLength) {
  nub::Pack p;
  const std::string big(60000, 'b');
  for (int i = 0; i < 1118; ++i) p.push_varstr(big);  // 67,082,236 bytes
  const size_t before = p.size();
  EXPECT_THROW(p.push_varstr(big), nub::ResourceLimitException);
  EXPECT_EQ(p.size(), before + 2);
}

TEST(QlinkUnpack, ShortReadsThrowAndLeaveTheCursor) {
  const unsigned char bytes[] = {0x00, 0x05, 'a', 'b', 'c', 0x7f};
  struct Case {
    const char* name;
    size_t skip;  // bytes read first
    std::function<void(nub::Unpack&)> read;
    std::string error;
  } const cases[] = {
      {"u8 on nothing", 6, [](nub::Unpack& u) { u.pop_uint8(); }, "Deserializer.read_byte(): not enough data"},
      {"u16 on one byte", 5, [](nub::Unpack& u) { u.pop_uint16(); }, "Deserializer.read_uint16(): not enough data"},
      {"u32 on three", 3, [](nub::Unpack& u) { u.pop_uint32(); }, "Deserializer.read_uint32(): not enough data"},
      {"u64 on six", 0, [](nub::Unpack& u) { u.pop_uint64(); }, "Deserializer.read_uint64(): not enough data"},
      {"fetch past the end", 2, [](nub::Unpack& u) { u.pop_fetch_ptr(5); }, "pop_fetch_ptr: not enough data"},
      {"varstr longer than the rest", 0, [](nub::Unpack& u) { u.pop_varstr(); }, "pop_fetch_ptr: not enough data"},
      {"varstr length cut", 5, [](nub::Unpack& u) { u.pop_varstr(); }, "Deserializer.read_uint16(): not enough data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nub::Unpack u(bytes, sizeof(bytes));
    u.pop_fetch_ptr(c.skip);
    const char* at = u.data();
    try {
      c.read(u);
      FAIL() << "no throw";
    } catch (const std::exception& e) {
      EXPECT_EQ(e.what(), c.error);
    }
    EXPECT_EQ(u.data(), at);
    EXPECT_EQ(u.size(), sizeof(bytes) - c.skip);
  }
  // The byte left by the failed u16 is still there.
  nub::Unpack u(bytes + 5, 1);
  EXPECT_THROW(u.pop_uint16(), nub::SerializerError);
  EXPECT_EQ(u.pop_uint8(), 0x7f);
}

TEST(QlinkUnpack, ErrorTypes) {
  const char one = 1;
  nub::Unpack u(&one, 1);
  EXPECT_THROW(u.pop_fetch_ptr(2), nub::UnpackError);
  EXPECT_THROW(u.pop_fetch_ptr(2), nub::PacketError);
  EXPECT_THROW(u.pop_uint32(), nub::SerializerError);
  EXPECT_EQ(u.pop_fetch_ptr(1), &one);
  EXPECT_EQ(u.pop_fetch_ptr(0), &one + 1);
}

TEST(QlinkUnpack, ContainerWithMissingElementsKeepsTheOnesRead) {
  nub::Pack p;
  p.push_uint32(3);
  p.push_varstr(std::string("one"));
  p.push_varstr(std::string("two"));
  nub::Unpack u(p.data(), p.size());
  std::vector<std::string> out{"before"};
  try {
    nub::unmarshal_container(u, std::back_inserter(out));
    FAIL() << "no throw";
  } catch (const nub::SerializerError& e) {
    EXPECT_STREQ(e.what(), "Deserializer.read_uint16(): not enough data");
  }
  EXPECT_EQ(out, (std::vector<std::string>{"before", "one", "two"}));

  // A huge count on a short input stops at the end of the bytes.
  nub::Pack q;
  q.push_uint32(0xffffffff);
  q.push_varstr(std::string("x"));
  nub::Unpack v(q.data(), q.size());
  std::vector<std::string> got;
  EXPECT_THROW(nub::unmarshal_container(v, std::back_inserter(got)), nub::SerializerError);
  EXPECT_EQ(got, (std::vector<std::string>{"x"}));
}

}  // namespace
